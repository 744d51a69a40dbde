/*
 * Checks the helpers that turn a raw process argument buffer into a data folder key, without
 * starting a process. The buffer is split into arguments, which are then searched for the helper
 * mark and the data folder option; the folder found is reduced to one key for its different
 * spellings.
 */
#include "ClaudeDesktop/ClaudeApp.h"
#include "Common/TestHome.h"
#include "Common/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {
// The bytes of a literal, zero bytes inside included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the zero that ends the literal, so it is dropped, while zeros inside stay.
    // bytes("exe\0\0last\0") has 10 bytes; a plain conversion would stop after "exe".
    return QByteArray(literal, qsizetype(N - 1));
}
} // namespace

TEST(ClaudeApp, ParsesProcessArguments)
{
    // The final zero ends the last argument and adds no empty one, but two zeros in a row do
    // enclose one. Without zeros the whole buffer is one argument, and a byte that isn't valid
    // UTF-8 becomes the replacement character.
    const struct
    {
        QByteArray buffer;
        std::optional<QStringList> arguments;
    } cases[] = {
        {bytes("/usr/bin/claude-desktop\0--user-data-dir=/a b\0"),
         QStringList {"/usr/bin/claude-desktop", "--user-data-dir=/a b"}},
        {bytes("exe\0\0last\0"), QStringList {"exe", "", "last"}},
        {bytes("exe --type=renderer --flag"), QStringList {"exe --type=renderer --flag"}},
        {bytes("exe\0caf\xe9\0"), QStringList {"exe", QString::fromUtf8("caf\xef\xbf\xbd")}},
        {QByteArray(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClaudeApp::parseProcArgs(c.buffer), c.arguments) << c.buffer.toStdString();
}

TEST(ClaudeApp, FindsTheDataFolderOptionAfterArgumentZero)
{
    // The first match after argument zero wins and is returned unnormalised. An empty value is
    // still a value, unlike a missing option.
    const struct
    {
        QStringList arguments;
        std::optional<QString> folder;
    } cases[] = {
        {{}, std::nullopt},
        {{"--user-data-dir=/exe-name-only"}, std::nullopt},
        {{"--user-data-dir=/x", "--other"}, std::nullopt},
        {{"exe", "--flag", "--user-data-dir=/a/../b/", "--user-data-dir=/c"}, QString("/a/../b/")},
        {{"exe", "--user-data-dir="}, QString("")},
        {{"exe", "--user-data-dir", "/a"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClaudeApp::userDataDirectory(c.arguments), c.folder) << c.arguments.join(' ').toStdString();
}

TEST(ClaudeApp, RecognisesHelperProcesses)
{
    EXPECT_TRUE(ClaudeApp::isHelperProcess({"exe", "--type=renderer", "--user-data-dir=/a"}));
    // A command line that arrived as a single argument must be searched inside that argument too.
    EXPECT_TRUE(ClaudeApp::isHelperProcess({"/opt/exe --type=zygote --user-data-dir=/a"}));
    EXPECT_FALSE(ClaudeApp::isHelperProcess({"exe", "--user-data-dir=/a", "--typed=x"}));
}

TEST(ClaudeApp, DataFolderKeysAreStandardisedAndResolved)
{
    TestHome t;
    const QString real = QDir(t.path()).canonicalPath() + "/accounts/real";
    QDir().mkpath(real);
    QDir().mkpath(t.path() + "/accounts/x");
    ASSERT_TRUE(QFile::link(real, t.path() + "/link"));

    // Dots are removed from the text before links are followed: "/link/../real" becomes "/real" in
    // the home, not the sibling of the link's target. For a folder that doesn't exist yet, the
    // existing part is resolved and the rest appended.
    const struct
    {
        QString path, key;
    } cases[] = {
        {t.path() + "/accounts/x/../real/", real},
        {t.path() + "/accounts/./real", real},
        {t.path() + "/link", real},
        {t.path() + "/link/../real", QDir(t.path()).canonicalPath() + "/real"},
        {t.path() + "/link/not-yet/user-data/", real + "/not-yet/user-data"},
        {"/nowhere/at/all/", "/nowhere/at/all"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClaudeApp::dataFolderKey(c.path), c.key) << c.path.toStdString();
}
