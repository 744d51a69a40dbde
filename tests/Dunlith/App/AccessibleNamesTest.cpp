// Every control of every page, settings section and sheet has a name in words for assistive
// technology, in the interface's language, every field shown under a label is named by it, no
// field keeps the keyboard from leaving it, and every Tab stop is named and shows the keyboard
// on it: the program is walked as a screen reader and a keyboard user meet it, over a home with
// accounts, extensions and a project's memory so that the pages show their lists and cards.
#include "App/AppDelegate.h"
#include "Usage/UsageHub.h"
#include "App/KelvoAIApp.h"
#include "App/MainWindow.h"
#include "App/SettingsWindow.h"
#include "DesignSystem/Components/LoadingState.h"
#include "KelvoCore/KelvoStore.h"
#include "Extensions/ExtensionFilterModel.h"
#include "Extensions/ExtensionListModel.h"
#include "Pages/Accounts/AccountDetailView.h"
#include "Pages/Accounts/ProfileEditor.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "Pages/Dashboard/DashboardPage.h"
#include "Pages/Dashboard/WidgetLibrary.h"
#include "Pages/Extensions/ExtensionsPage.h"
#include "Pages/Extensions/NewSkillSheet.h"
#include "Pages/Projects/NewProjectSheet.h"
#include "Pages/Projects/ProjectsPage.h"
#include "Pages/Memory/MemoryEditor.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Settings/SettingsView.h"
#include "Shell/Model/ShellModel.h"
#include "Shell/Views/AppTopbar.h"

#include "Extensions/ExtensionFixtureHome.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <functional>

namespace {

// As the program starts them: voice previews through the FFmpeg media backend, and the graph
// page's web view without Chromium's sandbox (it cannot start in the test container) and
// without a GPU (there is none offscreen).
const bool environmentPrepared = [] {
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    return true;
}();

// The graph page's web view draws nothing offscreen, so its loading state stays; the
// controls around it are there all the same.
enum class Loading { awaited, notAwaited };

struct Filled
{
    KelvoProject project;
    QString memoryId;
};

Filled fillMemory()
{
    KelvoStore store {KelvoStore::defaultPath()};
    const KelvoProject project = store.setupProject(QStringLiteral("Shop"), std::nullopt, QStringLiteral("The web shop")).project;
    const QString shop = project.id;
    const KelvoNode decision = store.remember(std::nullopt, shop, NodeKind::Decision, QStringLiteral("Use SQLite"),
                                              QStringLiteral("One file."), Reliability::Verified, std::nullopt,
                                              QStringLiteral("claude-code"));
    store.remember(std::nullopt, shop, NodeKind::Task, QStringLiteral("Add the payment step"), {},
                   Reliability::Inferred, TaskStatus::InProgress, QStringLiteral("claude-code"));
    store.logSession(shop, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Built the cart"),
                     {QStringLiteral("cart.cpp")}, {}, std::nullopt);
    return {project, decision.id};
}

template <typename View>
View *shownView(QWidget *window)
{
    View *view = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        view = window->findChild<View *>();
        return view && view->isVisible();
    }, 5000);
    return shown ? view : nullptr;
}

using WidgetTesting::AccessibleControl;

// Waits until what the widget reads in the background has arrived (no loading state left in
// view).
void awaitLoading(QWidget *shown, const QString &where, Loading loading)
{
    const bool loaded = loading == Loading::notAwaited || QTest::qWaitFor([shown] {
        const QList<LoadingState *> states = shown->findChildren<LoadingState *>();
        return std::none_of(states.cbegin(), states.cend(),
                            [shown](const LoadingState *state) { return state->isVisibleTo(shown); });
    }, 10000);
    EXPECT_TRUE(loaded) << where.toStdString() << " is still loading";
    EXPECT_TRUE(WidgetTesting::settle(shown)) << where.toStdString();
}

// The controls under the widget; each description starts with where it was found.
QList<AccessibleControl> controlsOf(QWidget *shown, const QString &where)
{
    QList<AccessibleControl> controls = WidgetTesting::accessibleControls(shown);
    for (AccessibleControl &control : controls)
        control.description = where + QStringLiteral(": ") + control.description;
    return controls;
}


// The English texts that the French files translate into other words: a control announcing
// one of them in French was named without its translation.
QSet<QString> translatedEnglishTexts()
{
    QSet<QString> texts;
    const QDir folder(KelvoTest::sourceDir() + QStringLiteral("/resources/translations"));
    for (const QString &name : folder.entryList({QStringLiteral("*_fr.ts")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // Plural entries keep their forms in child elements and are left out here.
                const QString translation = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                if (!translation.isEmpty() && translation != source)
                    texts.insert(source);
            }
        }
    }
    return texts;
}

QStringList descriptions(const QList<AccessibleControl> &controls,
                         const std::function<bool(const AccessibleControl &)> &kept)
{
    QStringList found;
    for (const AccessibleControl &control : controls) {
        if (kept(control))
            found.append(control.description);
    }
    return found;
}

// What the walk shows, with where it is, once what it reads in the background has arrived.
using Visit = std::function<void(QWidget *shown, const QString &where)>;

// Visits every page, the palette, the sheets, what the pages open in place and every settings
// section.
void walkTheProgram(const Visit &visit)
{
    const auto look = [&visit](QWidget *shown, const QString &where, Loading loading = Loading::awaited) {
        awaitLoading(shown, where, loading);
        visit(shown, where);
    };
    KelvoTest::TestHome home;
    KelvoTest::ExtensionFixtureHome files {home};
    files.store().save(files.profiles());
    const Filled filled = fillMemory();

    AppDelegate delegate;
    KelvoAIApp app {delegate};
    delegate.willFinishLaunching(nullptr);
    app.openMainWindow();
    MainWindow *window = app.mainWindow();
    window->resize(MainWindow::defaultSize);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The logs are read once the window has shown, as the launch reads them after its first
    // picture.
    delegate.environment().usage->startReading();

    for (const AppDestination destination : allCases<AppDestination>()) {
        delegate.shell()->go(destination);
        look(window, toRaw(destination),
                                  destination == AppDestination::knowledgeGraph ? Loading::notAwaited
                                                                                 : Loading::awaited);
    }
    delegate.shell()->setPaletteOpen(true);
    look(window, QStringLiteral("palette"));
    delegate.shell()->setPaletteOpen(false);

    // The bell's panel, once the keyboard is back from the palette (it closes the panel).
    QCoreApplication::processEvents();
    AppTopbar *topbar = window->findChild<AppTopbar *>();
    ASSERT_NE(topbar, nullptr);
    topbar->setShowingNotifications(true);
    ASSERT_NE(topbar->notificationsPanel(), nullptr);
    look(topbar->notificationsPanel(), QStringLiteral("notifications"));
    topbar->setShowingNotifications(false);

    // The account editor, a sheet of the accounts page.
    delegate.shell()->go(AppDestination::aiAccounts);
    delegate.shell()->setEditor(EditorTarget::edit(files.profiles().constFirst()));
    ProfileEditor *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = window->findChild<ProfileEditor *>();
        return editor && editor->isVisible();
    }, 5000));
    look(editor, QStringLiteral("account editor"));
    delegate.shell()->setEditor(std::nullopt);

    // The dashboard being arranged, and the sheets that add a widget, a project or a skill.
    delegate.shell()->go(AppDestination::dashboard);
    auto *dashboard = shownView<DashboardPage>(window);
    ASSERT_NE(dashboard, nullptr);
    dashboard->customizeButton()->click();
    look(window, QStringLiteral("dashboard customising"));
    dashboard->addWidgetButton()->click();
    ASSERT_NE(shownView<WidgetLibrary>(window), nullptr);
    look(dashboard->widgetLibrary(), QStringLiteral("widget library"));
    dashboard->widgetLibrary()->reject();
    dashboard->customizeButton()->click();

    delegate.shell()->go(AppDestination::projects);
    auto *projects = shownView<ProjectsPage>(window);
    ASSERT_NE(projects, nullptr);
    projects->openNewProjectSheet();
    ASSERT_NE(shownView<NewProjectSheet>(window), nullptr);
    look(projects->newProjectSheet(), QStringLiteral("new project"));
    projects->newProjectSheet()->reject();

    delegate.shell()->go(AppDestination::skills);
    auto *skills = shownView<ExtensionsPage>(window);
    ASSERT_NE(skills, nullptr);
    skills->newSkillButton()->click();
    ASSERT_NE(shownView<NewSkillSheet>(window), nullptr);
    look(skills->newSkillSheet(), QStringLiteral("new skill"));
    skills->newSkillSheet()->reject();

    // What a page opens in place: an account, a project's tabs, a memory, an extension.
    delegate.shell()->showAccount(files.profiles().constFirst().id);
    ASSERT_NE(shownView<AccountDetailView>(window), nullptr);
    look(window, QStringLiteral("account detail"));

    delegate.shell()->showProject(filled.project);
    ProjectWorkspace *workspace = shownView<ProjectWorkspace>(window);
    ASSERT_NE(workspace, nullptr);
    // Each tab with what it shows once the project is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace->isReading(); }));
    for (const ProjectTab tab : allCases<ProjectTab>()) {
        workspace->setTab(tab);
        look(window, QStringLiteral("project ") + toRaw(tab));
    }

    delegate.shell()->setMemoryToOpen(filled.memoryId);
    delegate.shell()->go(AppDestination::memory);
    ASSERT_NE(shownView<MemoryEditor>(window), nullptr);
    look(window, QStringLiteral("memory editor"));

    delegate.shell()->go(AppDestination::extensions);
    auto *extensions = shownView<ExtensionsPage>(window);
    ASSERT_NE(extensions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([extensions] { return extensions->visibleItems()->rowCount() > 0; }, 30000));
    for (int row = 0; row < extensions->visibleItems()->rowCount(); ++row) {
        extensions->select(extensions->visibleItems()->index(row, 0).data(ExtensionListModel::IdRole).toString());
        look(window, QStringLiteral("extension ") + QString::number(row));
    }

    app.openSettings();
    SettingsWindow *settings = app.settingsWindow();
    for (const SettingsSection section : allCases<SettingsSection>()) {
        settings->view()->select(section);
        look(settings, QStringLiteral("settings ") + toRaw(section));
    }
}

// What the check finds on every view of the walk, once each, after where it was found.
QStringList faultsOnTheWalk(const std::function<QStringList(QWidget *)> &check)
{
    QStringList faults;
    walkTheProgram([&](QWidget *shown, const QString &where) {
        for (const QString &fault : check(shown))
            faults.append(where + QStringLiteral(": ") + fault);
    });
    faults.removeDuplicates();
    return faults;
}

// Every control the walk shows.
void collectControls(QList<AccessibleControl> &controls)
{
    walkTheProgram([&controls](QWidget *shown, const QString &where) { controls += controlsOf(shown, where); });
}

// The fields of several lines under the widget that keep Tab to type a tab, so the keyboard
// cannot leave them: one line each with where and what.
QStringList fieldsKeepingTab(QWidget *shown, const QString &where)
{
    QStringList found;
    const auto check = [&](const QAbstractScrollArea *field, bool readOnly, bool tabChangesFocus) {
        if (field->isVisibleTo(shown) && !readOnly && !tabChangesFocus)
            found.append(where + QStringLiteral(": ") + QString::fromLatin1(field->metaObject()->className()) + u' '
                         + field->accessibleName());
    };
    for (const QPlainTextEdit *field : shown->findChildren<QPlainTextEdit *>())
        check(field, field->isReadOnly(), field->tabChangesFocus());
    for (const QTextEdit *field : shown->findChildren<QTextEdit *>())
        check(field, field->isReadOnly(), field->tabChangesFocus());
    return found;
}

} // namespace

TEST(AccessibleNames, EveryControlOfEveryPageSectionAndSheetIsNamedInWords)
{
    QList<AccessibleControl> controls;
    ASSERT_NO_FATAL_FAILURE(collectControls(controls));
    const QStringList found = descriptions(controls, [](const AccessibleControl &control) { return !control.inWords; });
    EXPECT_THAT(found, testing::IsEmpty()) << found.join(u'\n').toStdString();
}

TEST(AccessibleNames, InFrenchNoControlIsAnnouncedInEnglish)
{
    const WidgetTesting::FrenchTexts french;
    QList<AccessibleControl> controls;
    ASSERT_NO_FATAL_FAILURE(collectControls(controls));
    const QSet<QString> english = translatedEnglishTexts();
    ASSERT_FALSE(english.isEmpty());
    const QStringList found = descriptions(
        controls, [&english](const AccessibleControl &control) { return english.contains(control.name.trimmed()); });
    EXPECT_THAT(found, testing::IsEmpty()) << found.join(u'\n').toStdString();
}

// Tab and Shift+Tab leave every field of several lines of every page, section and sheet, as they
// leave every other field.
TEST(AccessibleNames, EveryFieldOfSeveralLinesPassesTabOn)
{
    QStringList keeping;
    ASSERT_NO_FATAL_FAILURE(walkTheProgram(
        [&keeping](QWidget *shown, const QString &where) { keeping += fieldsKeepingTab(shown, where); }));
    EXPECT_THAT(keeping, testing::IsEmpty()) << keeping.join(u'\n').toStdString();
}

// Every drop-down is heard with its chosen option beside its label, where a screen reader on
// Linux reads it (Qt's bridge publishes no value for a combo box).
TEST(AccessibleNames, EveryDropDownIsHeardWithItsChosenOption)
{
    QStringList unheard;
    int dropDowns = 0;
    ASSERT_NO_FATAL_FAILURE(walkTheProgram([&](QWidget *shown, const QString &where) {
        for (const KelvoSelect *select : shown->findChildren<KelvoSelect *>())
            dropDowns += select->isVisibleTo(shown);
        for (const QString &fault : WidgetTesting::choicesUnheard(shown))
            unheard.append(where + QStringLiteral(": ") + fault);
    }));
    unheard.removeDuplicates();
    EXPECT_GT(dropDowns, 10) << "the walk meets the drop-downs of the pages";
    EXPECT_THAT(unheard, testing::IsEmpty()) << unheard.join(u'\n').toStdString();
}

// What Tab stops on is something to do, named, and shows the ring while the keyboard is on
// it: no unnamed container, no chart, no page area with nothing to scroll.
TEST(AccessibleNames, EveryTabStopIsNamedAndShowsTheKeyboardOnIt)
{
    QStringList unnamed;
    QStringList unmarked;
    ASSERT_NO_FATAL_FAILURE(walkTheProgram([&](QWidget *shown, const QString &where) {
        for (const QString &fault : WidgetTesting::tabStopsWithoutWords(shown))
            unnamed.append(where + QStringLiteral(": ") + fault);
        for (const QString &fault : WidgetTesting::tabStopsWithoutRing(shown))
            unmarked.append(where + QStringLiteral(": ") + fault);
    }));
    unnamed.removeDuplicates();
    unmarked.removeDuplicates();
    EXPECT_THAT(unnamed, testing::IsEmpty()) << unnamed.join(u'\n').toStdString();
    EXPECT_THAT(unmarked, testing::IsEmpty()) << unmarked.join(u'\n').toStdString();
}

// What a screen reader hears of each control the walk shows, one check a row.
struct HeardRightly
{
    const char *name;
    QStringList (*faults)(QWidget *root);
};

void PrintTo(const HeardRightly &check, std::ostream *out)
{
    *out << check.name;
}

class AccessibleNamesHeard : public testing::TestWithParam<HeardRightly>
{
};

TEST_P(AccessibleNamesHeard, OnEveryPageSectionAndSheet)
{
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(faults = faultsOnTheWalk(GetParam().faults));
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Checks, AccessibleNamesHeard,
    testing::Values(
        // A field shown under a label is heard by that label, not by the example its
        // placeholder gives.
        HeardRightly {"EveryTextFieldUnderALabelIsNamedByIt", WidgetTesting::fieldsNotNamedByTheirLabel},
        // A check box, radio button or tab is heard with the group it belongs to, and a group
        // that allows one choice is heard as one: its options are radio buttons of which one is
        // checked.
        HeardRightly {"EveryChoiceIsHeardInItsNamedGroup", WidgetTesting::choicesOutsideANamedGroup},
        // A field is heard once: by its name, never again as its description or through a
        // container round it that says it has the focus or bears the same name.
        HeardRightly {"NoFieldIsHeardTwice", WidgetTesting::fieldsHeardTwice}),
    [](const testing::TestParamInfo<HeardRightly> &info) { return std::string(info.param.name); });
