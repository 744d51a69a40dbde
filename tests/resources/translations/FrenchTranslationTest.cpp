#include "TranslationCheck.h"

#include "Common/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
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


} // namespace

// Each library of the sources, one case each: a text marked for translation without its French,
// or a French file out of step with the sources, fails here naming the texts.
class FrenchTranslation : public ::testing::TestWithParam<TranslationCheck::Library>
{
};

TEST_P(FrenchTranslation, CoversEveryMarkedText)
{
    const TranslationCheck::Library &library = GetParam();
    const QString committed = committedFrenchFile(library.name);
    const TranslationCheck::Result result = TranslationCheck::check(library.folder, includeRoot(), committed);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QString advice = QFile::exists(committed)
        ? QStringLiteral("Run `cmake --build --preset ci --target %1_lupdate` and translate in %2.")
        : QStringLiteral("The library marks texts but has no French file: call kelvo_add_translations(%1) in its "
                         "CMakeLists.txt, run `cmake --build --preset ci --target %1_lupdate` and translate in %2.");
    EXPECT_TRUE(result.faults.isEmpty())
        << result.faults.join(QLatin1Char('\n')).toStdString() << '\n'
        << advice.arg(library.name, QDir(KelvoTest::sourceDir()).relativeFilePath(committed)).toStdString();
}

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
    const QStringList expected{
        QStringLiteral("Sample: “%n file(s)”: an empty French translation"),
        QStringLiteral("Sample: “Blank”: an empty French translation"),
        QStringLiteral("Sample: “Removed”: no longer in the sources"),
        QStringLiteral("Sample: “Added”: no finished French translation"),
    };
    ASSERT_EQ(result.faults.size(), expected.size() + 1) << result.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.faults.constFirst().contains(QLatin1String("Sample.cpp:14")));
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
    const QStringList missing = result.faults.filter(QStringLiteral("no finished French translation"));
    EXPECT_EQ(missing.size(), 5) << result.faults.join(QLatin1Char('\n')).toStdString();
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
