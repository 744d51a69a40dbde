/*
 * Finds the last component by index alone, without touching the file system.
 */
#include "Base/LastPathComponent.h"

QString lastPathComponent(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return path;
    // Without a slash, lastIndexOf gives -1 and start becomes 0.
    const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    return path.mid(start, end - start);
}
