/*
 * Checks how ProjectFiles::resolved() turns a path and an optional root into a path that exists,
 * using files written in a temporary home; a missing target gives no value.
 */
#include "Projects/ProjectFiles.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

TEST(ProjectFiles, ResolvesExistingPathsOnly)
{
    KelvoTest::TestHome home;
    const QString root = home.path() + QStringLiteral("/atlas");
    home.writeFile(QStringLiteral("atlas/src/app.js"), "x");
    const QString outside = home.writeFile(QStringLiteral("elsewhere/notes.md"), "x");
    // An absolute path that exists is returned with or without a root, even outside it. A relative
    // one needs a root: it is joined with a single slash, and ".." stays in the result unresolved.
    const struct
    {
        QString path;
        std::optional<QString> root;
        std::optional<QString> expected;
    } cases[] = {
        {outside, root, outside},
        {outside, std::nullopt, outside},
        {QStringLiteral("src/app.js"), root, root + QStringLiteral("/src/app.js")},
        {QStringLiteral("src"), root + QLatin1Char('/'), root + QStringLiteral("/src")},
        {QStringLiteral("../elsewhere/notes.md"), root, root + QStringLiteral("/../elsewhere/notes.md")},
        {QStringLiteral("src/gone.js"), root, std::nullopt},
        {QStringLiteral("src/app.js"), std::nullopt, std::nullopt},
        {home.path() + QStringLiteral("/missing"), root, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectFiles::resolved(c.path, c.root), c.expected) << c.path.toStdString();
}
