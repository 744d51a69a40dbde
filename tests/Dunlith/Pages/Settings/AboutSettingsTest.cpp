/*
 * Checks how the version and build number are put into words, and how the build number comes
 * about. One test feeds versionText a table of values, one runs the CMake script on a throwaway
 * git checkout and on an empty folder and reads back the header it writes, and the last looks at
 * the text of the build under test. The middle test needs a working git and CMake, whose paths
 * come in as macros.
 */
#include "Pages/Settings/AboutSettings.h"

#include "Common/QtPrinters.h"
#include "Common/TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A crashed process leaves an exit code that means nothing, so the exit status is asked first.
    // A program that cannot start, or runs past one minute, already fails at waitForFinished.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The build number the build writes for the checkout at `folder`, the script run as the
// build runs it.
QString writtenBuildNumber(const QString &folder, const QString &given = {})
{
    const QString header = folder + "/generated/BuildNumber.h";
    // CMake takes the -D definitions into account for a script only when they stand before -P, so
    // the order of the arguments matters.
    EXPECT_TRUE(run(KELVO_CMAKE_COMMAND,
                    {"-DGIVEN=" + given, "-DGIT=" KELVO_GIT_EXECUTABLE, "-DSOURCE_DIR=" + folder,
                     "-DOUTPUT=" + header, "-P", KelvoTest::sourceDir() + "/cmake/BuildNumber.cmake"}));
    QFile file(header);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote. The group also accepts nothing between the quotes, so a header with an
    // empty number matches and gives "".
    const auto match = QRegularExpression(R"re(#define KELVO_BUILD_NUMBER "([^"]*)")re").match(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(match.hasMatch());
    return match.captured(1);
}

} // namespace

TEST(AboutSettings, VersionTextMarksWhatTheBuildDoesNotSay)
{
    const struct
    {
        QString version;
        QString build;
        QString text;
    } cases[] = {
        {"2.1", "45", "2.1 (45)"},
        {"2.1", "", "2.1 (?)"},
        {"", "", "? (?)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AboutSettings::versionText(c.version, c.build), c.text);
    EXPECT_FALSE(AboutSettings::versionText().startsWith("?")) << "the project version is always known";
}

TEST(AboutSettings, TheBuildNumberIsTheCountOfCommitsUnlessOneIsGiven)
{
    QTemporaryDir checkout;
    const QString git = KELVO_GIT_EXECUTABLE;
    ASSERT_TRUE(run(git, {"-C", checkout.path(), "init", "-q"}));
    // Empty commits are enough, as just their count matters. The identity is passed with each
    // commit, so the test does not depend on the git settings of the machine.
    for (const char *message : {"one", "two", "three"}) {
        ASSERT_TRUE(run(git, {"-C", checkout.path(), "-c", "user.name=Test", "-c", "user.email=test@example.org",
                              "commit", "-q", "--allow-empty", "-m", message}));
    }
    QTemporaryDir unpacked;
    // A given text that is no number leads to an empty build number; it does not fall back to the
    // count of 3 that the same checkout gives when nothing is given.
    const struct
    {
        const char *what;
        QString folder;
        QString given;
        QString number;
    } cases[] {
        {"a checkout", checkout.path(), {}, "3"},
        {"a number given", checkout.path(), "57", "57"},
        {"a given text that is no number", checkout.path(), "1\"; rm -rf", ""},
        {"no checkout", unpacked.path(), {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(writtenBuildNumber(c.folder, c.given), c.number) << c.what;
}

TEST(AboutSettings, ThisBuildShowsItsBuildNumberWhenBuiltFromACheckout)
{
    if (!run(KELVO_GIT_EXECUTABLE, {"-C", KelvoTest::sourceDir(), "rev-parse", "HEAD"}))
        GTEST_SKIP() << "not built from a checkout";
    // "2.1.0 (45)" matches, "2.1.0 (?)" does not: the digits in the parentheses show that a number
    // was found.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+ \(\d+\)$)").match(AboutSettings::versionText()).hasMatch())
        << AboutSettings::versionText().toStdString();
}
