/*
 * Checks that the French translations are complete, in the committed files and in the files
 * compiled from them. The parameterized suite runs two cases for each library folder under the
 * source root: one compares the texts marked in the sources with the committed file, the other
 * compares that file with the compiled one. The remaining tests run the checker itself on small
 * fixtures whose faults are known. In every result, error means that the check could not be
 * carried out, while faults lists what it found, so error is asserted first.
 */
#include "TranslationCheck.h"

#include "Common/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString includeRoot()
{
    return KelvoTest::sourceDir() + QStringLiteral("/Dunlith");
}

QString committedFrenchFile(const QString &library)
{
    return KelvoTest::sourceDir() + QStringLiteral("/resources/translations/") + library + QStringLiteral("_fr.ts");
}

// Library name -> the .qm the build compiles from its committed file, as the build listed them.
QMap<QString, QString> compiledFiles()
{
    QMap<QString, QString> files;
    // The build passes the path of this list as a macro. If the list cannot be read, the map stays
    // empty and every library with a French file fails as compiled into nothing.
    QFile list(QStringLiteral(KELVO_COMPILED_TRANSLATIONS));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        files.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
    return files;
}

QString relativeToSources(const QString &path)
{
    return QDir(KelvoTest::sourceDir()).relativeFilePath(path);
}

QString joined(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

} // namespace

// Each library of the sources, one case each.
class FrenchTranslation : public ::testing::TestWithParam<TranslationCheck::Library>
{
};

// A text marked for translation without its finished French in the committed file, or an
// entry the sources no longer mark, fails here naming the texts.
TEST_P(FrenchTranslation, CommittedFileCoversEveryMarkedText)
{
    const TranslationCheck::Library &library = GetParam();
    const QString committed = committedFrenchFile(library.name);
    const TranslationCheck::Result result = TranslationCheck::check(library.folder, includeRoot(), committed);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The advice depends on whether a file exists: without one, the library must first be
    // registered with the build. Both texts take the library as %1 and the file as %2, and arg()
    // with two values fills every place in one pass.
    const QString advice = QFile::exists(committed)
        ? QStringLiteral("Run `cmake --build --preset ci --target %1_lupdate` and translate in %2.")
        : QStringLiteral("The library marks texts but has no French file: call kelvo_add_translations(%1) in its "
                         "CMakeLists.txt, run `cmake --build --preset ci --target %1_lupdate` and translate in %2.");
    EXPECT_TRUE(result.faults.isEmpty())
        << joined(result.faults).toStdString() << '\n'
        << advice.arg(library.name, relativeToSources(committed)).toStdString();
}

// What ships is the .qm the build makes from the committed file: it holds every finished entry.
TEST_P(FrenchTranslation, BuildCompilesEveryFinishedEntry)
{
    const TranslationCheck::Library &library = GetParam();
    const QString committed = committedFrenchFile(library.name);
    if (!QFile::exists(committed))
        return;  // nothing to compile; the library's other case names any text left without French
    const QMap<QString, QString> compiled = compiledFiles();
    ASSERT_TRUE(compiled.contains(library.name))
        << relativeToSources(committed).toStdString() << " is compiled into nothing: call kelvo_add_translations("
        << library.name.toStdString() << ") in its CMakeLists.txt";
    const TranslationCheck::Result result = TranslationCheck::checkCompiled(committed, compiled.value(library.name));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_TRUE(result.faults.isEmpty()) << joined(result.faults).toStdString();
}

// The folders are listed from the source tree, so a new library gets its cases without a change
// here. The library name becomes the end of the test's name, where GoogleTest accepts only
// letters, digits and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Sources, FrenchTranslation, ::testing::ValuesIn(TranslationCheck::libraries(includeRoot())),
                         [](const ::testing::TestParamInfo<TranslationCheck::Library> &info) {
                             return info.param.name.toStdString();
                         });

TEST(TranslationCheck, NamesEachTextWithoutFinishedFrench)
{
    const QString fixtures = KelvoTest::fixturePath();
    const TranslationCheck::Result result = TranslationCheck::check(
        fixtures + QStringLiteral("/Sample"), fixtures, fixtures + QStringLiteral("/kelvo_sample_fr.ts"));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // The order counts: first the marked texts as lupdate extracted them, then the committed
    // entries that no source text matches, here only "Removed".
    const QStringList expected{
        QStringLiteral("Sample: “Added”: not in the French file"),
        QStringLiteral("Sample: “Pending”: no finished French translation"),
        QStringLiteral("Sample: “Kept”: marked vanished, so the build leaves it out"),
        QStringLiteral("Sample: “%n file(s)”: 1 plural form(s) where French has 2"),
        QStringLiteral("Sample: “Blank”: an empty French translation"),
        QStringLiteral("Sample: “Removed”: no longer in the sources"),
    };
    // One more than the list, for the tr() that lupdate cannot place; check() puts that fault
    // first. The test has to stop here on a wrong size, because the lines below read the first
    // element.
    ASSERT_EQ(result.faults.size(), expected.size() + 1) << joined(result.faults).toStdString();
    // Only parts of this fault are compared, since the rest is lupdate's own wording.
    EXPECT_TRUE(result.faults.constFirst().contains(QLatin1String("Sample.cpp:17")));
    EXPECT_TRUE(result.faults.constFirst().endsWith(QLatin1String("the text is never extracted")));
    EXPECT_EQ(result.faults.mid(1), expected);
}

TEST(TranslationCheck, LibraryWithoutFrenchFileHasEveryTextMissing)
{
    const QString fixtures = KelvoTest::fixturePath();
    QTemporaryDir absent;
    const TranslationCheck::Result result = TranslationCheck::check(
        fixtures + QStringLiteral("/Sample"), fixtures, absent.filePath(QStringLiteral("kelvo_sample_fr.ts")));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QStringList missing = result.faults.filter(QStringLiteral("not in the French file"));
    // A missing file counts as one without entries, so all 7 extracted texts are reported. In the
    // test above, 5 of them have a fault and the other 2 are in order. The filter leaves out the
    // fault about the text that is never extracted.
    EXPECT_EQ(missing.size(), 7) << joined(result.faults).toStdString();
}

// The compiled file is read back and counted: one made from the committed file matches it
// (its vanished entry counts for neither), one made from an older file does not.
TEST(TranslationCheck, CompiledFileHoldsTheFinishedEntries)
{
    const QString fixtures = KelvoTest::fixturePath(QStringLiteral("Compiled"));
    const QString committed = fixtures + QStringLiteral("/kelvo_whole_fr.ts");
    QTemporaryDir build;
    const auto compile = [&](const QString &ts) {
        // The compiled file keeps the base name of its source, so kelvo_stale_fr.ts becomes
        // kelvo_stale_fr.qm, the name the expected fault shows.
        const QString qm = build.filePath(QFileInfo(ts).completeBaseName() + QStringLiteral(".qm"));
        QProcess lrelease;
        lrelease.start(QStringLiteral(KELVO_LRELEASE), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
        EXPECT_TRUE(lrelease.waitForFinished(60000) && lrelease.exitCode() == 0) << lrelease.readAllStandardError().toStdString();
        return qm;
    };
    const struct {
        const char *compiledFrom;
        QStringList faults;
    } cases[] = {
        {"kelvo_whole_fr.ts", {}},
        {"kelvo_stale_fr.ts", {QStringLiteral("kelvo_stale_fr.qm holds 1 translation(s) where kelvo_whole_fr.ts has 2 finished entries")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.compiledFrom);
        const TranslationCheck::Result result =
            TranslationCheck::checkCompiled(committed, compile(fixtures + u'/' + QLatin1String(c.compiledFrom)));
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.faults, c.faults);
    }
    // A compiled file that does not exist is a fault, not an error.
    EXPECT_EQ(TranslationCheck::checkCompiled(committed, build.filePath(QStringLiteral("none.qm"))).faults.size(), 1);
}

TEST(TranslationCheck, FolderNamesTheLibraryAsTheBuildDoes)
{
    const struct {
        const char *folder;
        const char *library;
    } cases[] = {
        {"Accounts", "kelvo_accounts"},
        {"KelvoCore", "kelvo_core"},
        {"MemoryHub", "kelvo_memory_hub"},
        {"DesignSystem/Tokens", "kelvo_design_system_tokens"},
        {"Pages/KnowledgeGraph", "kelvo_pages_knowledge_graph"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TranslationCheck::libraryName(QString::fromUtf8(c.folder)), QString::fromUtf8(c.library));
}
