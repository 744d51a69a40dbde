// Texts are translated where they are written; what the user typed is shown as typed.
#include "Accounts/ProfileStore.h"
#include "App/AppDelegate.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/AppLanguage.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Platform/Preferences.h"
#include "Shell/Model/AppDestination.h"
#include "Shell/Model/ShellModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUuid>

namespace {

// isVisibleTo() asks whether a label would show if the window did. It works for a window that is
// not on screen, yet leaves out labels on hidden pages, which would otherwise satisfy the test
// from the wrong page.
QStringList shownTexts(QWidget *window)
{
    QStringList texts;
    for (const KelvoLabel *label : window->findChildren<KelvoLabel *>()) {
        if (label->isVisibleTo(window))
            texts.append(label->shownText());
    }
    return texts;
}

} // namespace

TEST(CallSiteTranslation, AnAccountNamedLikeAPageTitleShowsAsTypedInFrench)
{
    // The language has to be in place before the titles are read and the window is built.
    AppLanguage(AppLanguage::French).apply(*Preferences::open());
    InterfaceLanguage::install(*QCoreApplication::instance());
    // Both names are page titles that the interface shows in French.
    ASSERT_EQ(title(AppDestination::aiActivity), QStringLiteral("Activité IA"));
    ASSERT_EQ(title(AppDestination::analytics), QStringLiteral("Statistiques"));
    QList<Profile> profiles;
    // These are the English texts of the two titles, so a label that passed an account name
    // through translation would show the French words and the wait below would fail.
    for (const char *name : {"AI Activity", "Analytics"}) {
        Profile profile;
        profile.id = QUuid::createUuid();
        profile.name = QLatin1String(name);
        profile.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        profiles.append(profile);
    }
    // Saved before the delegate exists, so the accounts are on disk when the application launches.
    ProfileStore(ProfileStore::defaultRoot()).save(profiles);

    AppDelegate delegate;
    KelvoAIApp app(delegate);
    delegate.willFinishLaunching(nullptr);
    app.openMainWindow();
    // The dashboard's accounts widget and the accounts page both name the accounts.
    for (const AppDestination destination : {AppDestination::dashboard, AppDestination::aiAccounts}) {
        SCOPED_TRACE(toRaw(destination).toStdString());
        delegate.shell()->go(destination);
        QStringList texts;
        // A page may fill in after the switch, so the labels are collected anew on each try. The
        // last list stays in texts for the failure message.
        const bool shown = QTest::qWaitFor([&] {
            texts = shownTexts(app.mainWindow());
            return texts.contains(QStringLiteral("AI Activity")) && texts.contains(QStringLiteral("Analytics"));
        }, 5000);
        EXPECT_TRUE(shown) << texts.join(QStringLiteral(" | ")).toStdString();
    }
}
