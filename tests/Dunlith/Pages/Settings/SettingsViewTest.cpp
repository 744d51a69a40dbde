#include "Pages/Settings/SettingsView.h"

#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "Pages/Settings/GeneralSettings.h"
#include "Pages/Settings/ShortcutsSettings.h"
#include "Platform/AppPaths.h"
#include "Platform/Preferences.h"
#include "Platform/PreferencesSaveCheck.h"
#include "DesignSystem/Components/KelvoLabel.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

SidebarItem *sidebarRow(const SettingsView &view, const QString &title)
{
    for (SidebarItem *item : view.findChildren<SidebarItem *>()) {
        if (item->title() == title)
            return item;
    }
    return nullptr;
}

} // namespace

TEST(SettingsSection, TheGroupsHoldEverySectionOnceInOrder)
{
    QList<SettingsSection> flattened;
    for (const QList<SettingsSection> &group : settingsSectionGroups())
        flattened += group;
    EXPECT_EQ(settingsSectionGroups().size(), 5);
    EXPECT_EQ(flattened, allCasesList<SettingsSection>());
}

TEST(SettingsView, AFreshWindowShowsGeneral)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    SettingsView view({.preferences = preferences.get()});
    EXPECT_EQ(view.section(), SettingsSection::general);
    EXPECT_EQ(view.detailTitle(), "General");
    EXPECT_TRUE(qobject_cast<GeneralSettings *>(view.detail()));
    EXPECT_TRUE(sidebarRow(view, "General")->isActive());
}

TEST(SettingsView, AnUnknownStoredSectionShowsGeneralAndStaysStored)
{
    TestHome t;
    Preferences::open()->setValue("settingsSection", "Memory");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    SettingsView view({.preferences = preferences.get()});
    EXPECT_EQ(view.section(), SettingsSection::general);
    EXPECT_EQ(Preferences::open()->value("settingsSection").toString(), "Memory");
}

TEST(SettingsView, APickIsStoredAndAStoredSectionIsShownWhenAskedAgain)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    SettingsView view({.preferences = preferences.get()});
    sidebarRow(view, "Memory")->click();
    EXPECT_EQ(Preferences::open()->value("settingsSection").toString(), "memory");
    EXPECT_EQ(view.detailTitle(), "Memory");
    EXPECT_TRUE(sidebarRow(view, "Memory")->isActive());
    EXPECT_FALSE(sidebarRow(view, "General")->isActive());

    // The palette stores its pick, then asks the window to open.
    Preferences::open()->setValue("settingsSection", "shortcuts");
    view.showStoredSection();
    EXPECT_EQ(view.section(), SettingsSection::shortcuts);
    EXPECT_TRUE(qobject_cast<ShortcutsSettings *>(view.detail()));
    EXPECT_TRUE(sidebarRow(view, "Keyboard Shortcuts")->isActive());
}

// A section shown again is made afresh from what is stored: a language chosen earlier still
// waits for the restart.
TEST(SettingsView, ASectionShownAgainIsMadeAfreshFromWhatIsStored)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    SettingsView view({.preferences = preferences.get()});
    auto *general = qobject_cast<GeneralSettings *>(view.detail());
    ASSERT_TRUE(general);
    general->languagePicker()->setSelection("fr");
    ASSERT_TRUE(general->restartRow()->isVisibleTo(general));

    sidebarRow(view, "About")->click();
    sidebarRow(view, "General")->click();
    auto *again = qobject_cast<GeneralSettings *>(view.detail());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->languagePicker()->selection(), "fr");
    EXPECT_TRUE(again->restartRow()->isVisibleTo(again));
}

// French section titles are longer than the English ones ("Sauvegarde et restauration"):
// the list widens so that none is cut, and the English list keeps its width.
TEST(SettingsView, TheSectionListFitsItsLongestTitleInFrench)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    const auto sidebarWidth = [&] {
        SettingsView view({.preferences = preferences.get()});
        view.resize(780, 540);
        view.setVisible(true);
        QCoreApplication::processEvents();
        for (const SidebarItem *item : view.findChildren<SidebarItem *>())
            EXPECT_GE(item->width(), item->sizeHint().width()) << item->title().toStdString();
        return view.sidebar()->width();
    };
    EXPECT_EQ(sidebarWidth(), SettingsView::narrowestSidebarWidth);
    WidgetTesting::FrenchTexts french;
    ASSERT_EQ(title(SettingsSection::backup), QStringLiteral("Sauvegarde et restauration"));
    EXPECT_GT(sidebarWidth(), SettingsView::narrowestSidebarWidth);
}

// Preferences that cannot be saved are said above every section, from the moment it is known.
TEST(SettingsView, SaysAboveEverySectionThatSettingsCannotBeSaved)
{
    TestHome t;
    // A file where the preferences' folder should be: nothing can be written there.
    const QString folder = QFileInfo(AppPaths::preferencesFile()).path();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PreferencesSaveCheck check(*preferences);
    SettingsView view({.preferences = preferences.get(), .preferencesSaved = &check});
    EXPECT_FALSE(view.saveFailure()->isVisibleTo(&view));

    view.select(SettingsSection::appearance); // stores the section
    check.check();
    EXPECT_TRUE(view.saveFailure()->isVisibleTo(&view));
    EXPECT_TRUE(view.saveFailure()->text().contains("KelvoAI.conf")) << view.saveFailure()->text().toStdString();
    view.select(SettingsSection::general);
    EXPECT_TRUE(view.saveFailure()->isVisibleTo(&view));
}

// The shortcut list writes keys as the desktop does, in the interface's language; a title
// with an & keeps it whole for a screen reader and takes no Alt shortcut.
TEST(SettingsView, ShortcutsReadInTheInterfaceLanguageAndSectionTitlesKeepTheirAmpersand)
{
    TestHome t;
    const auto keysOf = [](const QString &description) {
        for (const auto &[shown, keys] : ShortcutsSettings::shortcuts()) {
            if (shown == description)
                return keys;
        }
        return QString();
    };
    EXPECT_EQ(keysOf(QStringLiteral("Generate a prompt (Prompt Engineer)")), QStringLiteral("Ctrl+Return"));
    EXPECT_EQ(keysOf(QStringLiteral("Close the palette or a sheet")), QStringLiteral("Esc"));
    {
        QTranslator qt;
        ASSERT_TRUE(qt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&qt);
        EXPECT_EQ(keysOf(QStringLiteral("Generate a prompt (Prompt Engineer)")), QStringLiteral("Ctrl+Retour"));
        EXPECT_EQ(keysOf(QStringLiteral("Close the palette or a sheet")), QStringLiteral("Échap"));
        QCoreApplication::removeTranslator(&qt);
    }

    const std::unique_ptr<QSettings> preferences = Preferences::open();
    SettingsView view({.preferences = preferences.get()});
    SidebarItem *backup = sidebarRow(view, "Backup & Restore");
    ASSERT_TRUE(backup);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(backup)->text(QAccessible::Name), QStringLiteral("Backup & Restore"));
    EXPECT_TRUE(backup->shortcut().isEmpty());
}
