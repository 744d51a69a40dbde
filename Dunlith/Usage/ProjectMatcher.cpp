/*
 * Decides folder containment from the path text alone.
 */
#include "Usage/ProjectMatcher.h"

bool ProjectMatcher::holds(const QString &root, const QString &folder)
{
    if (folder == root)
        return true;
    if (root.endsWith(QLatin1Char('/')))
        return folder.startsWith(root);
    // The slash test keeps "/a/bc" out of "/a/b".
    return folder.size() > root.size() && folder.startsWith(root)
           && folder.at(root.size()) == QLatin1Char('/');
}
