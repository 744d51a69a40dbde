/*
 * Creates skills inside a throwaway home folder and checks the bytes on disk, the error kind and
 * what is left behind after a refusal or a failed write. Each test builds its TestHome first and
 * then asks for CodeScope::defaultScope(), because the scope's paths follow the home folder in
 * force at that moment. Refusals are read through createFailure or a direct catch, and the disk is
 * then inspected separately, so a correct error with a stray folder still fails. The byte test
 * also reads the new skill back through ExtensionCatalog::skills, which ties writer and reader
 * together.
 */
#include "Extensions/ExtensionCatalog.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>


using KelvoTest::readAll;

namespace {

// Turns the thrown CreateError into a value that can be compared; nullopt means the skill was
// created. Any other exception type passes through and fails the calling test.
std::optional<ExtensionCatalog::CreateError::Kind> createFailure(const QString &name, const CodeScope &scope)
{
    try {
        ExtensionCatalog::createSkill(name, QStringLiteral("d"), QStringLiteral("i"), scope);
    } catch (const ExtensionCatalog::CreateError &error) {
        return error.kind();
    }
    return std::nullopt;
}

// Hidden entries are included so that a leftover dot file would show up in the comparison.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(ExtensionCatalogSkill, names)
{
    struct Case { QString name; bool accepted; QString folder; };
    // Spaces and tabs around a name are trimmed, but a line break is not, so "x\n" is refused. The
    // length limit is not counted in UTF-16 units: 63 letters plus "e" with a combining accent are
    // 65 units but 64 visible characters and pass, while 65 plain letters fail. A decomposed "ü"
    // keeps its form in the folder name.
    const Case cases[] = {
        {QStringLiteral(" pdf-tools\t"), true, QStringLiteral("pdf-tools")},
        {QString(64, u'a'), true, QString(64, u'a')},
        {QString::fromUtf8("\xC3\xBC" "ber-2"), true, QString::fromUtf8("\xC3\xBC" "ber-2")},
        {QString::fromUtf8("u\xCC\x88" "ber"), true, QString::fromUtf8("u\xCC\x88" "ber")},
        {QString::fromUtf8("\xCE\xB1\xCE\xB2-\xD9\xA3-\xC2\xBD-\xE2\x85\xAB"), true,
         QString::fromUtf8("\xCE\xB1\xCE\xB2-\xD9\xA3-\xC2\xBD-\xE2\x85\xAB")},
        {QString(63, u'a') + QString::fromUtf8("e\xCC\x81"), true, QString(63, u'a') + QString::fromUtf8("e\xCC\x81")},
        {QStringLiteral("PDF-tools"), false, {}},
        {QStringLiteral("pdf tools"), false, {}},
        {QStringLiteral("pdf_tools"), false, {}},
        {QStringLiteral("../x"), false, {}},
        {QStringLiteral(".."), false, {}},
        {QStringLiteral("a/b"), false, {}},
        {QString(), false, {}},
        {QStringLiteral(" \t "), false, {}},
        {QString(65, u'a'), false, {}},
        {QStringLiteral("x\n"), false, {}},
    };
    for (const Case &c : cases) {
        // A fresh home for each case, since a folder made by an accepted name would break the
        // "touched the disk" check of a later refused one.
        KelvoTest::TestHome home;
        const CodeScope scope = CodeScope::defaultScope();
        const auto failure = createFailure(c.name, scope);
        if (c.accepted) {
            EXPECT_FALSE(failure.has_value()) << c.name.toStdString();
            EXPECT_TRUE(QFileInfo::exists(scope.configDirectory + QStringLiteral("/skills/") + c.folder + QStringLiteral("/SKILL.md")));
        } else {
            // An empty optional never equals a kind, so a name that was wrongly accepted fails
            // here too.
            EXPECT_EQ(failure, ExtensionCatalog::CreateError::Kind::invalidName) << c.name.toStdString();
            // Not even the configuration folder may appear, so the name has to be checked before
            // any folder is made.
            EXPECT_FALSE(QFileInfo::exists(home.home() + QStringLiteral("/.claude"))) << "touched the disk";
        }
    }
}

TEST(ExtensionCatalogSkill, anExistingSkillIsRefusedAndLeftAsItWas)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    const QString existing = home.writeFile(QStringLiteral("home/.claude/skills/pdf-tools/SKILL.md"), "mine");

    try {
        ExtensionCatalog::createSkill(QStringLiteral("  pdf-tools "), QStringLiteral("d"), QStringLiteral("i"), scope);
        // Reached only when nothing was thrown; without it a successful overwrite would skip the
        // checks in the catch block.
        FAIL() << "created over an existing skill";
    } catch (const ExtensionCatalog::CreateError &error) {
        EXPECT_EQ(error.kind(), ExtensionCatalog::CreateError::Kind::exists);
        // The message quotes the trimmed name, not the text as typed with its spaces.
        EXPECT_EQ(error.description(), QStringLiteral("A skill named \u201Cpdf-tools\u201D already exists."));
    }
    EXPECT_EQ(readAll(existing), QByteArray("mine"));
    // The refused call must not leave a second file beside the existing one.
    EXPECT_EQ(entries(QFileInfo(existing).absolutePath()), QStringList {QStringLiteral("SKILL.md")});
}

TEST(ExtensionCatalogSkill, aDanglingLinkCountsAsExisting)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    ASSERT_TRUE(QDir().mkpath(scope.configDirectory + QStringLiteral("/skills")));
    // The link's target does not exist, so QFileInfo::exists, which follows links, would report
    // false for it. The name is taken all the same, and creating a skill there has to be refused.
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/nowhere"), scope.configDirectory + QStringLiteral("/skills/gone")));

    EXPECT_EQ(createFailure(QStringLiteral("gone"), scope), ExtensionCatalog::CreateError::Kind::exists);
}

// The description becomes one double-quoted YAML line that Claude Code reads as typed, and
// that the catalogue reads back as it was written, backslashes included.
TEST(ExtensionCatalogSkill, skillFileBytesForEveryKindOfLineBreak)
{
    struct Case { QString description; QByteArray written; QString readBack; };
    // A "\r\n" pair becomes one space, not two, and so does each single line break, including the
    // Unicode ones. The bell and NUL characters also become spaces, while a tab stays. Double
    // quotes turn into single quotes for good, whereas backslashes are doubled in the file and
    // halved again on reading: C:\path is written as C:\\path and read back as C:\path.
    const Case cases[] = {
        {QStringLiteral("Two\nlines with \"quotes\""), "Two lines with 'quotes'", QStringLiteral("Two lines with 'quotes'")},
        {QStringLiteral("a\r\nb\rc\x0B" "d\x0C" "e"), "a b c d e", QStringLiteral("a b c d e")},
        {QString::fromUtf8("a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d"), "a b c d", QStringLiteral("a b c d")},
        {QStringLiteral("tab\there, bell\x07, nul") + QChar(0) + QStringLiteral("!"), "tab\there, bell , nul !",
         QStringLiteral("tab\there, bell , nul !")},
        {QStringLiteral("C:\\path\\ and \\\"x\\\""), "C:\\\\path\\\\ and \\\\'x\\\\'",
         QStringLiteral("C:\\path\\ and \\'x\\'")},
        {QStringLiteral("  spaced  "), "  spaced  ", QStringLiteral("  spaced  ")},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        const CodeScope scope = CodeScope::defaultScope();
        // The instructions carry blank space at both ends, which is trimmed before one closing
        // line break is added.
        const QString folder = ExtensionCatalog::createSkill(QStringLiteral("s"), c.description,
                                                             QStringLiteral("\n  Do the thing.\n\n"), scope);

        EXPECT_EQ(folder, scope.configDirectory + QStringLiteral("/skills/s"));
        EXPECT_EQ(readAll(folder + QStringLiteral("/SKILL.md")),
                  "---\nname: s\ndescription: \"" + c.written + "\"\n---\n\nDo the thing.\n")
            << c.description.toStdString();
        const QList<ExtensionItem> skills = ExtensionCatalog::skills(scope);
        // Stops the test here if the list is empty, since first() needs an element.
        ASSERT_EQ(skills.size(), 1);
        EXPECT_EQ(skills.first().description, c.readBack);
        EXPECT_EQ(skills.first().name, QStringLiteral("s"));
    }
}

TEST(ExtensionCatalogSkill, blankInstructionsLeaveTwoEmptyLines)
{
    KelvoTest::TestHome home;
    const QString folder = ExtensionCatalog::createSkill(QStringLiteral("s"), QStringLiteral("d"),
                                                         QStringLiteral(" \n\t\n "), CodeScope::defaultScope());
    // After the closing "---" comes the usual separating empty line, then the empty instructions
    // with their own line break, which gives three line breaks in a row.
    EXPECT_EQ(readAll(folder + QStringLiteral("/SKILL.md")), QByteArray("---\nname: s\ndescription: \"d\"\n---\n\n\n"));
}

// Running as root, a umask cannot make the new folder unwritable; a file size limit makes
// the write fail for every user alike. The message names the file.
TEST(ExtensionCatalogSkill, aFailedWriteLeavesNoFolder)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    // The parent exists beforehand, so the skill's own folder is what the failed call has to take
    // away again.
    ASSERT_TRUE(QDir().mkpath(scope.configDirectory + QStringLiteral("/skills")));

    // Declared outside the block so that the message outlives both the exception and the limit,
    // whose lifetime ends before the checks run.
    std::optional<QString> failure;
    {
        const KelvoTest::FileSizeLimit limit(8);
        try {
            ExtensionCatalog::createSkill(QStringLiteral("big"), QStringLiteral("d"), QStringLiteral("instructions"), scope);
        } catch (const KelvoError &error) {
            failure = error.description();
        }
    }

    ASSERT_TRUE(failure);
    // Only the start is compared, because the reason after the colon depends on the system.
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Couldn't write ") + scope.configDirectory
                                    + QStringLiteral("/skills/big/SKILL.md: ")))
        << failure->toStdString();
    EXPECT_EQ(entries(scope.configDirectory + QStringLiteral("/skills")), QStringList());
}
