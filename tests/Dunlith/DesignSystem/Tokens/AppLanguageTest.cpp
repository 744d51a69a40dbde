/*
 * Checks how a language choice is parsed, stored, read back and turned into the texts and locale
 * of the interface. The tests share one preferences file: some write it as raw text to control
 * exactly what is stored, others go through the settings object, and each sets the state it needs
 * first. A stored choice affects the running interface only once install() is called, so the last
 * tests store, install, then look at the results.
 */
#include "DesignSystem/Tokens/AppLanguage.h"
#include "Platform/AppPaths.h"
#include "DesignSystem/Tokens/AppearanceSetting.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Platform/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Writes the preferences file as a person or another program would have left it.
void writePreferences(const QByteArray &lines)
{
    QFile file(AppPaths::preferencesFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // Truncating drops every key left by an earlier test, so the file holds just the given lines.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + lines + "\n");
}

QByteArray preferencesText()
{
    // A file that cannot be opened reads as empty text, the same as an empty file.
    QFile file(AppPaths::preferencesFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(AppLanguage, RawValuesAndOrder)
{
    const QList<AppLanguage> order{AppLanguage::System, AppLanguage::English, AppLanguage::French};
    EXPECT_EQ(AppLanguage::allCases(), order);
    // Matching is exact: another case, a full language name or a regional form such as fr-FR gives
    // no value.
    const std::pair<QString, std::optional<AppLanguage>> cases[] = {
        {"system", AppLanguage::System}, {"en", AppLanguage::English}, {"fr", AppLanguage::French},
        {"EN", std::nullopt},            {"french", std::nullopt},     {"", std::nullopt},
        {"fr-FR", std::nullopt},
    };
    for (const auto &[raw, expected] : cases)
        EXPECT_EQ(AppLanguage::fromRaw(raw), expected) << raw.toStdString();
    for (AppLanguage language : AppLanguage::allCases())
        EXPECT_EQ(AppLanguage::fromRaw(language.toRaw()), language);
}

TEST(AppLanguage, ChoicesAreStoredAndReadBack)
{
    // The order matters: System comes after English has been stored, so finding no list proves the
    // key was removed and not merely never written.
    const std::pair<AppLanguage, std::optional<QStringList>> cases[] = {
        {AppLanguage::French, QStringList{"fr"}},
        {AppLanguage::English, QStringList{"en"}},
        {AppLanguage::System, std::nullopt},
        {AppLanguage::French, QStringList{"fr"}},
    };
    for (const auto &[choice, stored] : cases) {
        {
            // The inner block ends the life of this settings object, which writes its changes out
            // before the file is read below.
            auto preferences = Preferences::open();
            preferences->setValue("appearance", "dark");
            choice.apply(*preferences);
        }
        // A fresh read of the file, as the next start would do it.
        QSettings file(AppPaths::preferencesFile(), QSettings::IniFormat);
        EXPECT_EQ(AppLanguage::storedLanguages(file), stored) << choice.toRaw().toStdString();
        EXPECT_EQ(AppLanguage::current(), choice);
        EXPECT_EQ(file.value("appearance").toString(), "dark") << "nothing else changes";
    }
}

TEST(AppLanguage, ChoosingSystemWithNothingStoredChangesNothing)
{
    writePreferences("appearance=light");
    const QByteArray before = preferencesText();
    {
        auto preferences = Preferences::open();
        AppLanguage(AppLanguage::System).apply(*preferences);
    }
    // The whole text is compared, so even a rewrite that kept the same values in another form
    // would fail.
    EXPECT_EQ(preferencesText(), before);
}

TEST(AppLanguage, CurrentReadsTheStoredList)
{
    // The first entry decides: "fr-CA, en" is French, while "de, fr" is English although French
    // follows. Values that hold no usable list, such as a byte array or an invalid variant, count
    // as System.
    const std::pair<QByteArray, AppLanguage> cases[] = {
        {"AppleLanguages=fr-CA, en", AppLanguage::French},
        {"AppleLanguages=de, fr", AppLanguage::English},
        {"AppleLanguages=en-GB", AppLanguage::English},
        {"AppleLanguages=fr", AppLanguage::French},
        {"AppleLanguages=@Invalid()", AppLanguage::System},
        {"AppleLanguages=", AppLanguage::System},
        {"AppleLanguages=@ByteArray(fr)", AppLanguage::System},
        {"AppleLanguages=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)", AppLanguage::System},
        {"other=1", AppLanguage::System},
    };
    for (const auto &[line, expected] : cases) {
        writePreferences(line);
        EXPECT_EQ(AppLanguage::current(), expected) << line.constData();
    }
}

TEST(InterfaceLanguage, PicksTheFirstLanguageWeAreTranslatedInto)
{
    // Here the list is searched in order, unlike AppLanguage::current(): German is passed over, so
    // {"de", "fr"} gives fr. Regions are ignored with either separator, and en is the fallback
    // when nothing matches.
    const std::pair<QStringList, QString> cases[] = {
        {{"fr-CA", "en"}, "fr"},
        {{"fr_FR"}, "fr"},
        {{"de", "fr"}, "fr"},
        {{"en-US", "fr"}, "en"},
        {{"de"}, "en"},
        {{"C"}, "en"},
        {{}, "en"},
    };
    for (const auto &[languages, expected] : cases) {
        EXPECT_EQ(InterfaceLanguage::preferredLocalization(languages), expected)
            << languages.join(',').toStdString();
    }
    EXPECT_EQ(InterfaceLanguage::localeFor("fr").name(), "fr_FR");
    EXPECT_EQ(InterfaceLanguage::localeFor("en").name(), "en_GB");
}

TEST(InterfaceLanguage, StoredChoiceWinsOverTheDesktopsOrder)
{
    const QStringList frenchDesktop{"fr-FR", "en"};
    writePreferences("AppleLanguages=en");
    // The stored list hides the desktop's: en wins over fr-FR. Once the key is gone, as in the
    // next step, the same desktop list gives fr.
    EXPECT_EQ(InterfaceLanguage::preferredLocalization(
                  InterfaceLanguage::userLanguages(*Preferences::open(), frenchDesktop)),
              "en");
    writePreferences("appearance=dark");
    EXPECT_EQ(InterfaceLanguage::preferredLocalization(
                  InterfaceLanguage::userLanguages(*Preferences::open(), frenchDesktop)),
              "fr");
    writePreferences("AppleLanguages=@Invalid()");
    // An invalid stored value counts as no choice, so the desktop's list comes back unchanged.
    EXPECT_EQ(InterfaceLanguage::userLanguages(*Preferences::open(), frenchDesktop), frenchDesktop);
}

TEST(InterfaceLanguage, FrenchChoiceShowsTheCompiledFrenchTexts)
{
    // The temporary settings object dies at the end of this statement, so the choice is in the
    // file before install() runs.
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    InterfaceLanguage::install(*QCoreApplication::instance());
    EXPECT_EQ(InterfaceLanguage::shownLanguage(), "fr");
    EXPECT_EQ(InterfaceLanguage::locale().name(), "fr_FR");
    EXPECT_EQ(AppearanceSetting(AppearanceSetting::System).label(), "Automatique");
    EXPECT_EQ(AppearanceSetting(AppearanceSetting::Dark).label(), "Sombre");
    // A text without an entry in the string table is shown as passed.
    EXPECT_EQ(InterfaceLanguage::localized("Recent Activity"), "Recent Activity");

    // The choice made at start holds for the whole run, as the language shown does.
    AppLanguage(AppLanguage::English).apply(*Preferences::open());
    // Only the stored choice has changed; without another install() the locale stays French.
    EXPECT_EQ(InterfaceLanguage::locale().name(), "fr_FR");
}

TEST(InterfaceLanguage, EnglishChoiceKeepsTheSourceTexts)
{
    AppLanguage(AppLanguage::English).apply(*Preferences::open());
    // When both tests run in one process, this call has to replace the French set up by the test
    // above.
    InterfaceLanguage::install(*QCoreApplication::instance());
    EXPECT_EQ(InterfaceLanguage::shownLanguage(), "en");
    EXPECT_EQ(InterfaceLanguage::locale().name(), "en_GB");
    EXPECT_EQ(AppearanceSetting(AppearanceSetting::Dark).label(), "Dark");
}
