/*
 * Registers three desktop entries in a temporary home, switches the claude: link handler between
 * two of them, and checks both the value read back and the line in mimeapps.list. A second test
 * covers a home where nothing handles the scheme. Both clear the desktop environment variables
 * first, because the answer would otherwise depend on the session running the tests.
 */
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "FakeClaudeDesktop/FakeClaudeDesktop.h"
#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

using KelvoTest::readAll;

TEST(ClaudeAppHandler, ReadsAndSetsTheClaudeSchemeHandler)
{
    FakeClaudeDesktop fake;
    // xdg-mime's generic mode: mimeapps.list in the temporary configuration home.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    const QString applications = fake.home.dataHome() + "/applications/";
    // writeFile gets a path relative to the home, so the home's own path and the slash after it
    // are cut off.
    fake.home.writeFile(applications.mid(fake.home.path().size() + 1) + "kelvo-ai.desktop",
                        "[Desktop Entry]\nType=Application\nName=Kelvo AI\nExec=/usr/bin/true %u\n"
                        "MimeType=x-scheme-handler/claude;\n");
    // Two entries claim the scheme, so the MimeType line alone can't identify this one. Its main
    // Exec names the fake executable, while the action's Exec names another program.
    fake.home.writeFile(applications.mid(fake.home.path().size() + 1) + "claude.desktop",
                        "[Desktop Entry]\nType=Application\nName=Claude\nExec=\"" + fake.executable.toUtf8()
                            + "\" %u\nMimeType=x-scheme-handler/claude;\n[Desktop Action New]\nExec=/usr/bin/true\n");
    fake.home.writeFile(applications.mid(fake.home.path().size() + 1) + "a-other.desktop",
                        "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/true\n");

    EXPECT_EQ(ClaudeApp::desktopEntryId(), QString("claude.desktop"));

    ASSERT_NO_THROW(ClaudeApp::setURLHandler("kelvo-ai.desktop"));
    EXPECT_EQ(ClaudeApp::currentURLHandler(), QString("kelvo-ai.desktop"));
    EXPECT_TRUE(readAll(fake.home.configHome() + "/mimeapps.list").contains("x-scheme-handler/claude=kelvo-ai.desktop"));

    ASSERT_NO_THROW(ClaudeApp::setURLHandler("claude.desktop"));
    EXPECT_EQ(ClaudeApp::currentURLHandler(), QString("claude.desktop"));

    const QByteArray before = readAll(fake.home.configHome() + "/mimeapps.list");
    // A path, a name without the suffix, and a line break that would put a second line into
    // mimeapps.list.
    for (const QString &bad : {QString("../kelvo-ai.desktop"), QString("kelvo-ai"), QString("a.desktop\nx=y.desktop")})
        EXPECT_THROW(ClaudeApp::setURLHandler(bad), ClaudeAppError) << bad.toStdString();
    EXPECT_EQ(readAll(fake.home.configHome() + "/mimeapps.list"), before);
}

TEST(ClaudeAppHandler, NoHandlerIsNothing)
{
    KelvoTest::TestHome t;
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
    EXPECT_EQ(ClaudeApp::currentURLHandler(), std::nullopt);
    EXPECT_TRUE(ClaudeApp::requestAutomationPermission(1));
}
