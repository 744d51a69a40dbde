/*
 * Works out an item's title and file list from whichever of its two sessions it holds.
 */
#include "Activity/TimelineItem.h"

#include "Base/LastPathComponent.h"

#include <QCoreApplication>
#include <QSet>

QString TimelineItem::title() const
{
    // An empty summary counts as none, and the title then names the folder.
    if (kelvo && !kelvo->summary.isEmpty())
        return kelvo->summary;
    // The fallback is a fixed English phrase in both languages.
    const QString place = folder.isEmpty() ? QStringLiteral("an unknown folder") : lastPathComponent(folder);
    return QCoreApplication::translate("TimelineItem", "Session in %1").arg(place);
}

QStringList TimelineItem::files() const
{
    QStringList result;
    // Paths are compared exactly; a file named by both sessions keeps its place among the code
    // session's files, which are added first.
    QSet<QString> seen;
    const auto add = [&](const QStringList &paths) {
        for (const QString &path : paths) {
            if (!seen.contains(path)) {
                seen.insert(path);
                result.append(path);
            }
        }
    };
    if (code)
        add(code->files);
    if (kelvo)
        add(kelvo->filesChanged);
    return result;
}
