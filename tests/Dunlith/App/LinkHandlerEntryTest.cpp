/*
 * Checks the desktop entry through which the desktop starts the program for a link, from the
 * quoting of its Exec line to the modes of the installed file. The first test compares strings
 * only. The others set up a test home before they install an entry and look for it in the desktop
 * entries folder. One of them launches the entry through gio, so the quoting is also tried against
 * a real reader of such files; it needs gio and desktop-file-validate on the system.
 */
#include "App/LinkHandlerEntry.h"

#include "Platform/AppPaths.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

// One backslash in the path becomes two in the Exec value and four in the file's text, as the
// string escaping of the key file comes on top of the Exec quoting.
TEST(LinkHandlerEntry, ExecQuotesThePathOnlyWhenItMust)
{
    struct Case
    {
        const char *path;
        const char *exec;
    };
    // A space, quote, dollar, backtick, backslash or semicolon puts the path in double quotes, and
    // within them the quote, dollar, backtick and backslash also get a backslash. A percent sign
    // is doubled without quotes, so that %u in a path is not taken for the field that receives the
    // link.
    const Case cases[] = {
        {"/opt/kelvo/KelvoAI", "/opt/kelvo/KelvoAI %u"},
        {"/opt/kelvo-1.0/Kelvo_AI", "/opt/kelvo-1.0/Kelvo_AI %u"},
        {"/home/a b/KelvoAI", R"("/home/a b/KelvoAI" %u)"},
        {R"(/x/"q"/KelvoAI)", R"("/x/\"q\"/KelvoAI" %u)"},
        {"/x/$HOME`id`/KelvoAI", R"("/x/\$HOME\`id\`/KelvoAI" %u)"},
        {R"(/x/back\slash/KelvoAI)", R"("/x/back\\slash/KelvoAI" %u)"},
        {"/x/100%u/KelvoAI", "/x/100%%u/KelvoAI %u"},
        {"/x/a;b/KelvoAI", R"("/x/a;b/KelvoAI" %u)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkHandlerEntry::execLine(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
    // The key file escapes the backslashes once more; a control character cannot be written.
    EXPECT_TRUE(LinkHandlerEntry::contents(QStringLiteral("/x/back\\slash/KelvoAI"))
                    ->contains("Exec=\"/x/back\\\\\\\\slash/KelvoAI\" %u\n"));
    // The control character is joined on as a QChar because a hex escape followed by the letter b
    // would read that letter as one more digit.
    EXPECT_EQ(LinkHandlerEntry::contents(QStringLiteral("/x/a") + QChar(1) + QStringLiteral("b/KelvoAI")), std::nullopt);
}

// The desktop starts the program of the installed entry with the link as one argument,
// whatever the program's path holds.
TEST(LinkHandlerEntry, TheDesktopStartsTheProgramWithTheLinkAsOneArgument)
{
    KelvoTest::TestHome home;
    // The folder name gathers the characters that need quoting. The script writes each argument in
    // brackets on its own line to a file beside itself, so a link split at its space would give
    // two lines.
    const QString program = home.writeFile(QStringLiteral("odd $dir \"a`b`\" back\\slash/KelvoAI"),
                                           "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.args\"\n");
    // The entry's program is started directly, so the script needs the owner's execute bit.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(LinkHandlerEntry::install(QStringLiteral("kelvo-ai.desktop"), program));
    const QString entry = AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop");
    // execute() returns a negative value when the tool cannot be started, so a missing validator
    // fails here too.
    EXPECT_EQ(QProcess::execute(QStringLiteral("desktop-file-validate"), {entry}), 0);

    QProcess gio;
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry, QStringLiteral("claude://login?code=a b;c")});
    ASSERT_TRUE(gio.waitForFinished(10000));
    ASSERT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    QFile arguments(program + QStringLiteral(".args"));
    // gio may end before the program it launched has written anything. The shell creates the
    // output file before the loop prints, so the wait asks for content and not just for the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arguments.exists() && arguments.size() > 0; }, 30000));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), QByteArray("[claude://login?code=a b;c]\n"));
}

TEST(LinkHandlerEntry, AnUnchangedEntryIsNotRewritten)
{
    KelvoTest::TestHome home;
    ASSERT_TRUE(LinkHandlerEntry::install(QStringLiteral("kelvo-ai.desktop"), QStringLiteral("/opt/KelvoAI")));
    const QString entry = AppPaths::desktopEntriesFolder() + QStringLiteral("/kelvo-ai.desktop");
    const QDateTime written = QFileInfo(entry).lastModified();
    {
        // The file's time is moved back 100 seconds, so a rewrite would show even if it came
        // within the same clock tick as the first install.
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written.addSecs(-100), QFileDevice::FileModificationTime));
    }

    ASSERT_TRUE(LinkHandlerEntry::install(QStringLiteral("kelvo-ai.desktop"), QStringLiteral("/opt/KelvoAI")));
    EXPECT_EQ(QFileInfo(entry).lastModified(), written.addSecs(-100));

    // Another program path changes the text, so this install must replace the entry that the one
    // before left alone.
    ASSERT_TRUE(LinkHandlerEntry::install(QStringLiteral("kelvo-ai.desktop"), QStringLiteral("/usr/bin/KelvoAI")));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=/usr/bin/KelvoAI %u\n"));
}

// The desktop runs the entry's Exec at every claude:// link: neither the entry nor a folder
// made for it may be changed by anyone but the user, whatever the umask. An entry an
// earlier version left writable by others is made safe, even when its text is current; a
// stricter mode stays.
TEST(LinkHandlerEntry, NoOneButTheUserMayChangeTheEntryWhateverTheUmask)
{
    // A modeBefore of -1 means that no entry is installed beforehand. The 0600 case shows that the
    // mode is only ever tightened: it is not widened to 0644.
    struct Case { const char *what; int modeBefore; int modeAfter; };
    const Case cases[] = {{"none yet", -1, 0644}, {"left writable by all", 0666, 0644}, {"the user's alone", 0600, 0600}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KelvoTest::TestHome home;
        // With a umask of 0 the system removes no permission bits, so the modes seen below are
        // those the install itself chose. A new home for each case has the folder made afresh
        // under this umask.
        const KelvoTest::Umask openToAll(0);
        const QString id = QStringLiteral("kelvo-ai.desktop");
        const QString entry = AppPaths::desktopEntriesFolder() + u'/' + id;
        if (c.modeBefore >= 0) {
            // The same program is installed twice, so the second install finds the text already
            // current and only the mode can need a change.
            ASSERT_TRUE(LinkHandlerEntry::install(id, QStringLiteral("/opt/KelvoAI")));
            ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), mode_t(c.modeBefore)), 0);
        }

        ASSERT_TRUE(LinkHandlerEntry::install(id, QStringLiteral("/opt/KelvoAI")));

        EXPECT_EQ(KelvoTest::unixMode(entry), c.modeAfter);
        EXPECT_EQ(KelvoTest::unixMode(AppPaths::desktopEntriesFolder()), 0755);
    }
}
