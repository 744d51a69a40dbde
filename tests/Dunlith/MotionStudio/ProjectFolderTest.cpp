/*
 * Builds a small folder tree with a real link on disk and checks which paths count as lying inside
 * a project root, then that an empty root holds no path at all.
 */
#include "MotionStudio/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProjectFolder, ContainsComparesWholeFoldersOfCleanedResolvedPaths)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/app";
    QDir().mkpath(root + "/shots");
    QDir().mkpath(dir.path() + "/secret");
    ASSERT_TRUE(QFile::link(dir.path() + "/secret", root + "/shots/link"));
    struct Case
    {
        const char *name;
        QString path;
        bool inside;
    };
    // "app2" starts with the same letters as "app", so comparing plain text prefixes would wrongly
    // accept it. The link case reads as inside until the link is resolved.
    const QList<Case> cases {
        {"file inside", root + "/shots/a.png", true},
        {"dot segments inside", root + "/./shots/../shots/a.png", true},
        {"prefix sibling", dir.path() + "/app2/a.png", false},
        {"escape with ..", root + "/../secret/a.png", false},
        {"link leading out", root + "/shots/link/a.png", false},
        {"relative path", "shots/a.png", false},
        {"the root itself", root, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectFolder::contains(root, c.path), c.inside);
    }
    EXPECT_TRUE(ProjectFolder::inside(QString(), {root + "/a.png"}).isEmpty());
}
