#include "Shell/Views/AppShell.h"
#include "Platform/Preferences.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Views/AppSidebar.h"
#include "Shell/Views/AppTopbar.h"
#include "DesignSystem/Components/Breadcrumb.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "Shell/Model/PageRegistry.h"
#include "Shell/Model/ShellModel.h"
#include "Shell/Views/PaletteCommands.h"
#include "Accounts/ManagerTestSupport.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "Common/TestHome.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Components/Toast.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page that says which destination it was built for.
class ProbePage : public QWidget
{
public:
    explicit ProbePage(QString name, QWidget *parent) : QWidget(parent), name(std::move(name)) {}
    QString name;
};

// What a shell needs to show its pages: the model, the preferences and, where given, the
// pages it builds.
AppEnvironment shellEnvironment(ShellModel &shell, QSettings &preferences, PageRegistry *pages = nullptr)
{
    AppEnvironment environment;
    environment.shell = &shell;
    environment.preferences = &preferences;
    environment.pages = pages;
    return environment;
}

} // namespace

TEST(AppShell, EveryDestinationShowsAPageBuiltAfreshWhenItChanges)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    PageRegistry pages;
    int built = 0;
    for (AppDestination destination : {AppDestination::extensions, AppDestination::skills}) {
        pages.add(destination, [&built, destination](const AppEnvironment &, QWidget *parent) {
            ++built;
            return new ProbePage(toRaw(destination), parent);
        });
    }
    const AppEnvironment environment = shellEnvironment(shell, *preferences, &pages);
    AppShell view(environment);
    view.resize(1100, 700);
    view.show();

    for (AppDestination destination : allCasesList<AppDestination>()) {
        shell.go(destination);
        QWidget *page = view.page();
        ASSERT_TRUE(page) << toRaw(destination).toStdString();
        EXPECT_TRUE(page->isVisible());
        EXPECT_GT(page->width(), 500);
        if (auto *probe = dynamic_cast<ProbePage *>(page)) {
            EXPECT_EQ(probe->name, toRaw(destination));
        } else {
            auto *empty = qobject_cast<KelvoLabel *>(page);
            ASSERT_TRUE(empty) << toRaw(destination).toStdString();
            EXPECT_EQ(empty->text(), title(destination));
        }
    }
    EXPECT_EQ(built, 2);

    // Extensions then skills: two pages; the shown page again: the same page.
    shell.go(AppDestination::extensions);
    QPointer<QWidget> extensions = view.page();
    shell.setSelectedProfileID(QUuid::createUuid());
    shell.go(AppDestination::extensions);
    EXPECT_EQ(view.page(), extensions.data());
    EXPECT_EQ(shell.selectedProfileID(), std::nullopt);
    shell.go(AppDestination::skills);
    EXPECT_NE(view.page(), extensions.data());
    QTRY_VERIFY(extensions.isNull());
}

TEST(AppShell, SidebarBesideTheTopBarAboveThePage)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    const AppEnvironment environment = shellEnvironment(shell, *preferences);
    AppShell view(environment);
    view.resize(1100, 700);
    view.show();
    EXPECT_EQ(view.sidebar()->geometry(), QRect(0, 0, AppSidebar::expandedWidth, 700));
    EXPECT_EQ(view.topbar()->geometry(), QRect(AppSidebar::expandedWidth, 0, 1100 - AppSidebar::expandedWidth,
                                               AppTopbar::barHeight));
    EXPECT_EQ(view.page()->geometry(), QRect(AppSidebar::expandedWidth, AppTopbar::barHeight,
                                             1100 - AppSidebar::expandedWidth, 700 - AppTopbar::barHeight));
    shell.setSidebarCollapsed(true);
    QTRY_COMPARE(view.topbar()->x(), AppSidebar::collapsedWidth);
}

TEST(AppShell, APageKeptForTheRunIsHiddenWhenLeftAndShownAgainWhenBack)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    PageRegistry pages;
    int built = 0;
    pages.add(
        AppDestination::knowledgeGraph,
        [&built](const AppEnvironment &, QWidget *parent) {
            ++built;
            return new ProbePage(QStringLiteral("graph"), parent);
        },
        PageLifetime::wholeRun);
    pages.add(AppDestination::memory, [](const AppEnvironment &, QWidget *parent) {
        return new ProbePage(QStringLiteral("memory"), parent);
    });
    const AppEnvironment environment = shellEnvironment(shell, *preferences, &pages);
    AppShell view(environment);
    view.resize(1100, 700);
    view.show();

    shell.go(AppDestination::knowledgeGraph);
    const QPointer<QWidget> graph = view.page();
    shell.go(AppDestination::memory);
    const QPointer<QWidget> memory = view.page();
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->isVisible());
    shell.go(AppDestination::knowledgeGraph);
    EXPECT_EQ(view.page(), graph.data());
    EXPECT_TRUE(graph->isVisible());
    EXPECT_GT(graph->width(), 500);
    EXPECT_EQ(built, 1);
    QTRY_VERIFY(memory.isNull());
}

TEST(AppShell, AnAccountThatFailsToOpenFromThePaletteSaysWhyOverThePage)
{
    KelvoTest::TestHome home;
    qputenv(ClaudeApp::overrideVariable, (home.path() + "/nowhere/claude-desktop").toUtf8());
    auto manager = startManager(home.path() + "/Dunlith");
    const Profile desk = addAccount(*manager, QStringLiteral("Desk"));
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    AppEnvironment environment = shellEnvironment(shell, *preferences);
    environment.manager = manager.get();
    AppShell view(environment);
    view.resize(760, 500);
    view.show();
    shell.go(AppDestination::analytics);

    PaletteCommands::Inputs inputs;
    inputs.shell = &shell;
    inputs.manager = manager.get();
    std::function<void()> open;
    for (const PaletteCommand &command : PaletteCommands::commands(inputs)) {
        if (command.id == QStringLiteral("open-") + desk.idString())
            open = command.run;
    }
    ASSERT_TRUE(open);

    // Each failure is told, also the same one again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.notice() != nullptr; }, 30000));
        Toast *notice = view.notice();
        EXPECT_EQ(notice->tone(), KelvoTone::error);
        QStringList texts;
        for (const KelvoLabel *label : notice->findChildren<KelvoLabel *>())
            texts.append(label->text());
        EXPECT_EQ(texts, (QStringList {QStringLiteral("Couldn't open Desk"), manager->errors().value(desk.id)}));
        EXPECT_TRUE(texts.value(1).startsWith(QStringLiteral("Couldn't launch: "))) << texts.value(1).toStdString();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_GE(notice->geometry().top(), view.page()->geometry().bottom()) << "under the page shown, over none of it";
        EXPECT_TRUE(view.rect().contains(notice->geometry()));
        EXPECT_GE(notice->geometry().left(), view.page()->geometry().left()) << "beside the sidebar";
        notice->closeButton()->click();
        EXPECT_EQ(view.notice(), nullptr);
    }

    // A notice speaks of its page: another page drops it.
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.notice() != nullptr; }, 30000));
    shell.go(AppDestination::memory);
    EXPECT_EQ(view.notice(), nullptr);
    qunsetenv(ClaudeApp::overrideVariable);
}

namespace {

// A page of two buttons, made again at each visit, and a view it can swap them for (as a
// project's workspace takes the place of the list of projects). The view is made first, so the
// control after the buttons in the window's chain is outside the page, as in the program.
class TwoButtonPage : public QWidget
{
public:
    explicit TwoButtonPage(QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        opened = new QWidget;
        auto *openedColumn = new QVBoxLayout(opened);
        back = new KelvoButton(QStringLiteral("Back"));
        openedColumn->addWidget(back);
        list = new QWidget;
        auto *listColumn = new QVBoxLayout(list);
        first = new KelvoButton(QStringLiteral("First"));
        second = new KelvoButton(QStringLiteral("Second"));
        listColumn->addWidget(first);
        listColumn->addWidget(second);
        column->addWidget(list);
        column->addWidget(opened);
        opened->hide();
    }
    // Swaps the buttons for the other view, or back.
    void swap()
    {
        const bool toOpened = list->isVisible();
        opened->setVisible(toOpened);
        list->setVisible(!toOpened);
    }
    QWidget *list;
    KelvoButton *first;
    KelvoButton *second;
    QWidget *opened;
    KelvoButton *back;
};

TwoButtonPage *shownPage(const AppShell &view)
{
    return dynamic_cast<TwoButtonPage *>(view.page());
}

bool focusOn(QWidget *control)
{
    return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 30000);
}

// A shell in an active window whose Projects page is a TwoButtonPage.
struct ProjectsShell
{
    ProjectsShell()
    {
        pages.add(AppDestination::projects, [](const AppEnvironment &, QWidget *parent) { return new TwoButtonPage(parent); });
        view.resize(1100, 700);
    }
    // Shows the window and the Projects page; true once the window has the keyboard.
    bool showProjects()
    {
        view.show();
        QApplication::setActiveWindow(&view);
        if (!QTest::qWaitForWindowActive(&view))
            return false;
        shell.go(AppDestination::projects);
        return shownPage(view);
    }

    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    PageRegistry pages;
    AppShell view {shellEnvironment(shell, *preferences, &pages)};
};

} // namespace

// The page holding the keyboard goes away at every change of page: the keyboard lands on the
// new page's first control, whatever took the user there, except the sidebar, which keeps it
// on the row just chosen. A palette closed without a command gives it back where it was.
TEST(AppShell, TheKeyboardFollowsThePage)
{
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    PageRegistry pages;
    for (AppDestination destination : {AppDestination::extensions, AppDestination::skills, AppDestination::memory}) {
        pages.add(destination, [](const AppEnvironment &, QWidget *parent) { return new TwoButtonPage(parent); });
    }
    AppEnvironment environment = shellEnvironment(shell, *preferences, &pages);
    // The palette's page commands.
    AppCommands commands {&shell, nullptr};
    environment.commands = &commands;
    AppShell view(environment);
    view.resize(1100, 700);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    shell.go(AppDestination::extensions);
    shownPage(view)->second->setFocus(Qt::TabFocusReason);

    // A change of page by a shortcut or a page's own link.
    shell.go(AppDestination::skills);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shownPage(view)->first; }, 30000));
    // Also from the top-left button, where the keyboard is when the window opens.
    view.sidebar()->findChild<IconButton *>()->setFocus(Qt::TabFocusReason);
    shell.go(AppDestination::extensions);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shownPage(view)->first; }, 30000));

    // The page takes away the control that had the keyboard (a list replaced by what it opened).
    shownPage(view)->second->setFocus(Qt::TabFocusReason);
    delete shownPage(view)->second;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shownPage(view)->first; }, 30000));

    // Chosen in the sidebar: the keyboard stays on the row.
    SidebarItem *row = view.sidebar()->item(AppDestination::memory);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    ASSERT_EQ(shell.destination(), AppDestination::memory);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), row);

    // The palette closed with Esc: back to where the keyboard was.
    shownPage(view)->second->setFocus(Qt::TabFocusReason);
    shell.setPaletteOpen(true);
    ASSERT_TRUE(view.palette());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == static_cast<QWidget *>(view.palette()->searchField()); }, 30000));
    QTest::keyClick(view.palette()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(shell.isPaletteOpen());
    EXPECT_EQ(QApplication::focusWidget(), shownPage(view)->second);

    // A page chosen in the palette: its first control.
    shell.setPaletteOpen(true);
    QTest::keyClicks(view.palette()->searchField(), title(AppDestination::extensions));
    const auto chosen = [&] {
        const int row = view.palette()->selection();
        const QList<PaletteCommand> results = view.palette()->results();
        return row >= 0 && row < results.size() ? results.at(row).id : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen() == QStringLiteral("go-extensions"); }, 30000))
        << chosen().toStdString();
    QTest::keyClick(view.palette()->searchField(), Qt::Key_Return);
    ASSERT_EQ(shell.destination(), AppDestination::extensions);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shownPage(view)->first; }, 30000));

    // A page changed by a shortcut while the palette is open: the palette closes and the
    // keyboard goes to the new page.
    shell.setPaletteOpen(true);
    ASSERT_TRUE(view.palette());
    shell.go(AppDestination::memory);
    EXPECT_FALSE(shell.isPaletteOpen());
    EXPECT_EQ(view.palette(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == shownPage(view)->first; }, 30000));
}

// A page that swaps its own view (a project opened from its card, an account from the list, the
// list again for the page's shortcut) hands the keyboard to the new view's first control, never
// to the window's first: also when the swap happens while a dialog of the window has the
// keyboard. Where the page itself puts the keyboard, it stays.
TEST(AppShell, AViewThePageSwapsHandsTheKeyboardToItsFirstControl)
{
    ProjectsShell projects;
    AppShell &view = projects.view;
    ASSERT_TRUE(projects.showProjects());
    TwoButtonPage *page = shownPage(view);
    ASSERT_TRUE(page);
    // What took the keyboard on the way: a screen reader announces each.
    QList<QPointer<QWidget>> given;
    QObject::connect(qApp, &QApplication::focusChanged, &view, [&given](QWidget *, QWidget *now) {
        if (now)
            given.append(now);
    });

    page->second->setFocus(Qt::TabFocusReason);
    given.clear();
    page->swap();
    ASSERT_TRUE(focusOn(page->back)) << QApplication::focusWidget();
    EXPECT_EQ(given, QList<QPointer<QWidget>> {page->back}) << "straight to the new view";
    page->swap();
    ASSERT_TRUE(focusOn(page->first)) << QApplication::focusWidget();

    // The page puts the keyboard where it wants it in the new view: it stays there.
    page->swap();
    ASSERT_TRUE(focusOn(page->back));
    page->swap();
    page->second->setFocus(Qt::OtherFocusReason);
    // The landing, queued, has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), page->second);

    // Swapped while a dialog has the keyboard, the dialog closing once the page is through with
    // its change or at once (Add account closes as the page opens the new account, and the window
    // may come back first): back in the window, the keyboard is on the new view, having gone
    // through nothing else on the way.
    const auto activate = [](QWidget *window) {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    };
    enum class DialogCloses { afterTheChange, atOnce };
    for (const DialogCloses closing : {DialogCloses::afterTheChange, DialogCloses::atOnce}) {
        QWidget *expected = page->opened->isVisible() ? page->first : page->back;
        {
            QDialog dialog(&view);
            auto *field = new QLineEdit(&dialog);
            dialog.show();
            ASSERT_TRUE(activate(&dialog));
            field->setFocus();
            given.clear();
            page->swap();
            if (closing == DialogCloses::afterTheChange)
                QCoreApplication::processEvents();
        }
        ASSERT_TRUE(activate(&view));
        ASSERT_TRUE(focusOn(expected)) << QApplication::focusWidget();
        // Only the window's controls count: the dialog's field had it too, and the offscreen
        // platform may take the window away and give it back once more on the way.
        const bool onlyThere = std::all_of(given.cbegin(), given.cend(), [&view, expected](const QPointer<QWidget> &now) {
            return !now || !view.isAncestorOf(now) || now == expected;
        });
        EXPECT_TRUE(onlyThere) << "straight to the new view";
    }

    // Tab out of the page to the sidebar, a dialog and back: the keyboard stays where it was.
    QWidget *sidebarButton = view.sidebar()->findChild<IconButton *>();
    sidebarButton->setFocus(Qt::TabFocusReason);
    {
        QDialog dialog(&view);
        dialog.show();
        ASSERT_TRUE(activate(&dialog));
    }
    ASSERT_TRUE(activate(&view));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), sidebarButton);
}

// The top bar's first crumb goes with the place it led away from (an open project): the keyboard
// on it lands on the page, never on nothing, and stays where the page itself puts it (the card
// of the project the user came back from). A crumb left as it was keeps the keyboard.
TEST(AppShell, ACrumbPressedHandsTheKeyboardToThePage)
{
    ProjectsShell projects;
    ShellModel &shell = projects.shell;
    AppShell &view = projects.view;
    ASSERT_TRUE(projects.showProjects());
    TwoButtonPage *page = shownPage(view);
    ASSERT_TRUE(focusOn(page->first)) << "landed after the change of page";
    const auto projectsCrumb = [&view]() -> QAbstractButton * {
        auto *crumbs = view.topbar()->findChild<Breadcrumb *>();
        return crumbs ? crumbs->crumbs().value(0) : nullptr;
    };
    const auto openProject = [&shell] {
        shell.setSelectedProjectID(QStringLiteral("harbor"));
        shell.setSelectedProjectName(QStringLiteral("Harbor"));
    };

    openProject();
    ASSERT_TRUE(projectsCrumb());
    projectsCrumb()->setFocus(Qt::TabFocusReason);
    // Another name for the same place: the crumb is as it was and keeps the keyboard.
    shell.setSelectedProjectName(QStringLiteral("Harbor"));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), projectsCrumb());

    // As Return or Space press it.
    projectsCrumb()->click();
    ASSERT_FALSE(shell.selectedProjectID());
    EXPECT_FALSE(projectsCrumb()) << "the title alone";
    ASSERT_TRUE(focusOn(page->first)) << QApplication::focusWidget();

    // The page puts the keyboard on the card the user came from as the crumb goes.
    openProject();
    projectsCrumb()->setFocus(Qt::TabFocusReason);
    QObject::connect(&shell, &ShellModel::selectedProjectIDChanged, page, [page] { page->second->setFocus(); });
    projectsCrumb()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), page->second);
}
