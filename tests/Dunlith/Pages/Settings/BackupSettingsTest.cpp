/*
 * Checks the backup section of the settings: the automatic backup's folder, frequency and last
 * outcome, backups and restores by hand, and what it shows while a copy of the memory runs. The
 * BackupSection fixture replaces the folder chooser and the restore question with functions that
 * answer at once and record being asked, so most actions run without a dialog. Copies run on a
 * worker thread, so the tests wait for the message line or for the copier to be idle before they
 * judge the outcome. Two tests hold that worker with a semaphore to look at the section in the
 * middle of a copy.
 */
#include "Pages/Settings/BackupSettings.h"
#include "Pages/Settings/PathField.h"

#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "KelvoCore/KelvoBackup.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreCopier.h"
#include "Platform/Preferences.h"
#include "Settings/AutoBackupStatus.h"
#include "Shell/Model/AppActions.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "FakeFileManager/FakeFileManager.h"
#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// Counts the checks the section asks for and runs none, so a test can tell exactly how often a
// change led to one.
class CheckCounter : public AppActions
{
public:
    void openMainWindow() override {}
    void openSettings() override {}
    void runAutoBackup() override { ++checks; }
    void requestQuit() override {}
    int checks = 0;
};

// Holds what the section needs and builds the section itself on first use. The folder passed in is
// the chooser's answer; without one the chooser behaves as if it was cancelled.
struct BackupSection
{
    explicit BackupSection(std::optional<QString> chosen = std::nullopt)
    {
        // `folder` is read when the chooser is called, so a test can set another answer between
        // two actions on the same section.
        seams.chooseFolder = [this](const BackupSettings::FolderRequest &) {
            ++choosers;
            return folder;
        };
        // Notes whether a restore of everything was offered, then cancels, so no test restores by
        // accident. An empty list afterwards means the question was not asked.
        seams.confirmRestore = [this](const QString &, bool offerEverything) {
            offered.append(offerEverything);
            return BackupSettings::RestoreChoice::cancel;
        };
        seams.safetyFolder = t.path() + "/safety";
        folder = std::move(chosen);
    }

    // Waits for the outcome of an action to show.
    bool messageShown()
    {
        // Visibility is asked relative to the section, because most tests do not show the section
        // and a plain isVisible() would then be false.
        return QTest::qWaitFor([this] { return section().message()->isVisibleTo(&section()); }, 20000);
    }

    // The section is built at the first call. Tests that want it to start with a stored preference
    // or with another seam set that up before calling this.
    BackupSettings &section()
    {
        if (!view)
            view = std::make_unique<BackupSettings>(
                AppEnvironment {.preferences = preferences.get(), .kelvo = &kelvo, .actions = &actions, .autoBackup = &status},
                seams);
        return *view;
    }

    // The test home comes first, as the paths below are taken from it. `view` comes last and so is
    // destroyed first, while the preferences, the hub and the status it was given still exist.
    TestHome t;
    std::unique_ptr<QSettings> preferences = Preferences::open();
    KelvoTest::FakeFileManager files {t.path() + "/bin"};
    KelvoHub kelvo {t.path() + "/kelvo.sqlite"};
    CheckCounter actions;
    AutoBackupStatus status {*preferences};
    BackupSettings::Seams seams;
    std::optional<QString> folder;
    int choosers = 0;
    QList<bool> offered;
    std::unique_ptr<BackupSettings> view;
};

} // namespace

TEST(BackupSettings, AFreshInstallationShowsTheDefaultFolderAndNoBackupYet)
{
    BackupSection f;
    EXPECT_TRUE(f.section().folderPath()->text().endsWith("Backups/Automatic")) << f.section().folderPath()->text().toStdString();
    EXPECT_TRUE(f.section().folderPath()->text().startsWith("~/"));
    EXPECT_EQ(f.section().lastBackup()->text(), "Never");
    EXPECT_FALSE(f.section().autoError()->isVisibleTo(&f.section()));
    EXPECT_EQ(f.section().frequencyPicker()->selection(), "off");
    EXPECT_EQ(f.actions.checks, 0) << "showing runs no check";
}

TEST(BackupSettings, AFailedAutomaticBackupIsShown)
{
    BackupSection f;
    // Stored before the first call of section(), so this covers an error that is already there
    // when the section is built.
    Preferences::open()->setValue("autoBackupError", "Disk full");
    EXPECT_TRUE(f.section().autoError()->isVisibleTo(&f.section()));
    EXPECT_EQ(f.section().autoError()->text(), "Last attempt failed: Disk full");
}

TEST(BackupSettings, TheLastBackupAndItsErrorFollowTheChecksWhileTheSectionIsOpen)
{
    BackupSection f;
    // Builds the section before anything is written, so what it shows later must have come through
    // the status object.
    f.section();
    QSignalSpy changes(&f.status, &AutoBackupStatus::changed);
    // What the automatic checks write: one that fails, then one that backs up.
    f.preferences->setValue("autoBackupError", "Disk full");
    f.status.checkDone();
    EXPECT_TRUE(f.section().autoError()->isVisibleTo(&f.section()));
    EXPECT_EQ(f.section().autoError()->text(), "Last attempt failed: Disk full");
    EXPECT_EQ(f.section().lastBackup()->text(), "Never");

    const QDateTime backedUp(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc());
    // The time is stored as seconds since the start of 2001 in UTC. For 1 March 2026, 9:30 that is
    // 9190 days and 34200 seconds, or 794050200.
    f.preferences->setValue("autoBackupLast", double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).secsTo(backedUp)));
    f.preferences->remove("autoBackupError");
    f.status.checkDone();
    // The moment was stored in UTC but is shown in local time, so the expected text is converted
    // too and holds in any time zone.
    EXPECT_EQ(f.section().lastBackup()->text(), KelvoFormat::dayTime(backedUp.toLocalTime()));
    EXPECT_FALSE(f.section().autoError()->isVisibleTo(&f.section()));

    f.status.checkDone();
    // Three checks ran, but the third found the same values as the second, so two signals are
    // right.
    EXPECT_EQ(changes.size(), 2) << "a check that changed nothing says nothing";
}

TEST(BackupSettings, AFrequencyOrFolderChangeRunsOneCheck)
{
    BackupSection f(QString("/media/disk/Kelvo"));
    f.section().frequencyPicker()->setCurrentIndex(1);
    EXPECT_EQ(Preferences::open()->value("autoBackupFrequency").toString(), "daily");
    EXPECT_EQ(f.actions.checks, 1);

    // The chooser answers with the folder given to the fixture, and the count goes from 1 to 2.
    // The folder lies outside the home and is shown in full, without the "~".
    f.section().chooseAutoFolder();
    EXPECT_EQ(Preferences::open()->value("autoBackupFolder").toString(), "/media/disk/Kelvo");
    EXPECT_EQ(f.section().folderPath()->text(), "/media/disk/Kelvo");
    EXPECT_EQ(f.actions.checks, 2);
}

TEST(BackupSettings, CancellingAChooserChangesNothing)
{
    BackupSection f;
    f.section().chooseAutoFolder();
    f.section().backUp();
    f.section().chooseRestore();
    // Three calls of the chooser prove that the three actions did get as far as asking; without
    // this the checks below would also pass if nothing had happened.
    EXPECT_EQ(f.choosers, 3);
    EXPECT_FALSE(Preferences::open()->contains("autoBackupFolder"));
    EXPECT_EQ(f.actions.checks, 0);
    EXPECT_FALSE(f.section().message()->isVisibleTo(&f.section()));
}

TEST(BackupSettings, AForeignFolderIsToldInRedWithoutAsking)
{
    BackupSection f;
    // An existing folder without a backup in it. The section has to find that out before it puts
    // the restore question, which is why `offered` stays empty.
    f.folder = f.t.path() + "/photos";
    QDir().mkpath(*f.folder);
    f.section().chooseRestore();
    EXPECT_TRUE(f.offered.isEmpty());
    EXPECT_EQ(f.section().message()->text(), "This folder isn't a Kelvo AI backup.");
    EXPECT_TRUE(f.section().message()->property("isError").toBool());
    EXPECT_TRUE(f.section().message()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST(BackupSettings, ABackupOfTheMemoryAloneOffersNoRestoreOfEverything)
{
    BackupSection f;
    f.folder = f.t.path() + "/out";
    QDir().mkpath(*f.folder);
    const QString backup = KelvoBackup::exportBackup(*f.kelvo.store(), {}, *f.folder, "Only memory", QDateTime::currentDateTime()).folder;
    // The export makes its own folder inside the chosen one. The chooser must answer with that
    // inner folder, since the outer one is not itself a backup.
    f.folder = backup;
    f.section().chooseRestore();
    // One entry, and it is false: the question was put once, without the offer to restore
    // everything.
    EXPECT_EQ(f.offered, QList<bool> {false});
    EXPECT_FALSE(f.section().message()->isVisibleTo(&f.section())) << "a cancelled restore says nothing";
}

// Counts of a large memory read as the rest of the program writes them.
TEST(BackupSettings, TheRestoreQuestionCountsAsTheLanguageWritesThem)
{
    BackupSection f;
    QString question;
    // Keeps the wording of the question in place of the fixture's record, and still cancels. It is
    // set before the section is built.
    f.seams.confirmRestore = [&question](const QString &text, bool) {
        question = text;
        return BackupSettings::RestoreChoice::cancel;
    };
    f.folder = f.t.path() + "/out";
    QDir().mkpath(*f.folder);
    f.folder = KelvoBackup::exportBackup(*f.kelvo.store(), {}, *f.folder, "Large", QDateTime::currentDateTime()).folder;
    // The counts in the manifest of a real backup are overwritten, which gives large numbers
    // without filling a memory with thousands of entries.
    QFile manifest(*f.folder + '/' + KelvoBackup::manifestFileName);
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    QJsonObject counts = QJsonDocument::fromJson(manifest.readAll()).object();
    manifest.close();

    struct Case
    {
        qint64 projects, memories, sessions;
        const char *text;
    };
    // The first case covers the thousands separators and the plurals, 12040 becoming "12,040
    // memories"; the second covers the singular of the three words.
    for (const Case &c : {Case {1200, 12040, 3500, ": 1,200 projects, 12,040 memories, 3,500 sessions."},
                          Case {1, 1, 1, ": 1 project, 1 memory, 1 session."}}) {
        counts["projects"] = c.projects;
        counts["memories"] = c.memories;
        counts["sessions"] = c.sessions;
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
        manifest.write(QJsonDocument(counts).toJson());
        manifest.close();
        // The same section is used for both cases, so it has to read the manifest anew at each
        // choice.
        f.section().chooseRestore();
        EXPECT_TRUE(question.contains(QLatin1String(c.text))) << question.toStdString();
    }
}

TEST(BackupSettings, ABackupByHandSaysWhereItWent)
{
    BackupSection f;
    // Lies in the test home, so the message is expected to shorten it to "~/Documents".
    f.folder = f.t.home() + "/Documents";
    QDir().mkpath(*f.folder);
    f.section().backUp();
    ASSERT_TRUE(f.messageShown());
    const QString text = f.section().message()->text();
    EXPECT_TRUE(text.startsWith("Saved Kelvo AI Backup ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(".kelvobackup in ~/Documents.")) << text.toStdString();
    EXPECT_FALSE(f.section().message()->property("isError").toBool());
    ASSERT_TRUE(f.files.waitForAnything());
    EXPECT_TRUE(f.files.shownPaths().value(0).endsWith(".kelvobackup")) << "the new backup is shown";
}

TEST(BackupSettings, TheResultLineIsScrolledIntoView)
{
    BackupSection f;
    f.folder = f.t.path() + "/photos";
    QDir().mkpath(*f.folder);
    // As in the settings window, where the section scrolls and the line comes below its end.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&f.section());
    window.resize(570, 420);
    window.show();
    ASSERT_TRUE(WidgetTesting::settle(&window));
    // The section must really be taller than the window. If there were nothing to scroll, the line
    // would be in view anyway and the test would prove nothing.
    ASSERT_GT(f.section().findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
    f.section().chooseRestore();
    EXPECT_TRUE(WidgetTesting::fullyInView(f.section().message()));
    // The section belongs to the fixture, but adding it to the layout made it a child of the
    // window. The window is destroyed first and would delete it, so it is taken out again;
    // removeWidget alone leaves the parent as it is.
    layout->removeWidget(&f.section());
    f.section().setParent(nullptr);
}

TEST(BackupSettings, TheRestoreQuestionIsAnAlertOfTheProgram)
{
    BackupSection f;
    // Without this seam the section puts the question itself, in an alert.
    f.seams.confirmRestore = {};
    f.folder = f.t.path() + "/out";
    QDir().mkpath(*f.folder);
    f.folder = KelvoBackup::exportBackup(*f.kelvo.store(), {}, *f.folder, "Only memory", QDateTime::currentDateTime()).folder;
    QStringList buttons;
    QString title;
    QTimer answer;
    // chooseRestore() does not return while the alert is open, so the answer has to come from a
    // timer that fires inside the alert's event loop. It looks every 10 milliseconds until the
    // alert is the active modal widget, and stops before clicking so that it answers once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *alert = qobject_cast<KelvoAlert *>(QApplication::activeModalWidget());
        if (!alert)
            return;
        answer.stop();
        title = alert->titleLabel()->text();
        for (const KelvoButton *button : alert->buttons())
            buttons.append(button->text());
        // The last button is "Restore Memory", so here the restore is really carried out and its
        // message can be checked.
        alert->buttons().constLast()->click();
    });
    answer.start(10);
    f.section().chooseRestore();
    ASSERT_TRUE(f.messageShown());
    EXPECT_EQ(title, "Restore this backup?");
    EXPECT_EQ(buttons, (QStringList {"Cancel", "Restore Memory"})) << "nothing but the memory to restore";
    EXPECT_TRUE(f.section().message()->text().startsWith("Memory restored.")) << f.section().message()->text().toStdString();
}

TEST(BackupSettings, WithoutAMemoryTheBackupAndRestoreButtonsAreOff)
{
    TestHome t;
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    // The environment has no hub, which is how the section learns that there is no memory to copy.
    BackupSettings section({.preferences = preferences.get()});
    EXPECT_FALSE(section.backUpButton()->isEnabled());
    EXPECT_FALSE(section.restoreButton()->isEnabled());
}

// A copy of the memory runs away from the window's thread; while it runs (the section's own or
// an automatic one) the section says so and offers no other, and the outcome of its own shows
// once it is done.
TEST(BackupSettings, WhileACopyRunsTheSectionSaysSoAndOffersNoOther)
{
    BackupSection f;
    BackupSettings &section = f.section();
    EXPECT_EQ(section.copyState(), nullptr);
    // An earlier backup leaves its line.
    f.folder = f.t.home() + "/Earlier";
    QDir().mkpath(*f.folder);
    section.backUp();
    ASSERT_TRUE(f.messageShown());
    // The message can show while the copier still counts its copy as current. Waiting for it to be
    // idle makes sure that the state seen below belongs to the next copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.kelvo.copier()->current(); }, 20000));
    f.folder = f.t.home() + "/Documents";
    QDir().mkpath(*f.folder);
    // Another copy holds the worker first.
    auto gate = std::make_shared<QSemaphore>();
    // The semaphore starts at zero, so the worker stays in acquire() until the test releases it.
    // The task shares ownership of the semaphore, which therefore lives as long as the task may
    // use it.
    f.kelvo.copier()->run(StoreCopier::Kind::backup, [gate](KelvoStore &) { gate->acquire(); });
    ASSERT_TRUE(section.copyState());
    EXPECT_EQ(section.copyState()->text(), "Backing up the memory…");
    EXPECT_FALSE(section.backUpButton()->isEnabled());
    EXPECT_FALSE(section.restoreButton()->isEnabled());

    section.backUp();
    EXPECT_FALSE(section.message()->isVisibleTo(&section))
        << "the backup waits for the copy before it, and the line of the one before is gone";
    // Lets the held copy end; the backup queued behind it then runs and writes the message.
    gate->release();
    ASSERT_TRUE(f.messageShown());
    EXPECT_TRUE(section.message()->text().startsWith("Saved Kelvo AI Backup ")) << section.message()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.kelvo.copier()->current(); }, 20000));
    EXPECT_EQ(section.copyState(), nullptr);
    EXPECT_TRUE(section.backUpButton()->isEnabled());
    EXPECT_TRUE(section.restoreButton()->isEnabled());
}

// A copy turns the buttons off, which hands the keyboard focus on; the button that had it has
// it again once the copy is over, so that the keyboard goes on from where it was. The copy
// begins as the folder chooser closes, before the section's window is active again.
TEST(BackupSettings, TheButtonThatHadTheFocusHasItAgainAfterTheCopy)
{
    BackupSection f;
    BackupSettings &section = f.section();
    section.show();
    section.backUpButton()->setFocus(Qt::TabFocusReason);
    // focusWidget() tells which widget has the focus within the section even when its window is
    // not active, so the test does not rely on the window being activated.
    ASSERT_EQ(section.focusWidget(), section.backUpButton());

    auto gate = std::make_shared<QSemaphore>();
    f.kelvo.copier()->run(StoreCopier::Kind::backup, [gate](KelvoStore &) { gate->acquire(); });
    // Qt moves the focus away from a widget that is disabled, and the running copy disables this
    // button.
    EXPECT_NE(section.focusWidget(), section.backUpButton());
    gate->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.kelvo.copier()->current(); }, 20000));
    EXPECT_EQ(section.focusWidget(), section.backUpButton());
}
