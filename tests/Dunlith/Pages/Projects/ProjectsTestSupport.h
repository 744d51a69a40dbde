#pragma once

#include "KelvoCore/KelvoStore.h"
#include "Platform/Preferences.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/NodeListView.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/ProjectsPage.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/ShellModel.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

inline QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Waits until every memory list under `widget` holds all its cards, and the page around
// has made room for them.
inline bool listsComplete(QWidget *widget)
{
    const QList<NodeListView *> lists = widget->findChildren<NodeListView *>();
    const auto complete = [&] {
        return std::all_of(lists.cbegin(), lists.cend(), [](const NodeListView *list) { return list->isComplete(); });
    };
    // The page's layout may give a list another width, which it then measures again.
    for (int round = 0; round < 10; ++round) {
        if (!QTest::qWaitFor(complete, 20000) || !WidgetTesting::settle(widget->window()))
            return false;
        if (complete())
            return true;
    }
    return false;
}

// The titles of the memories a list shows, once it holds all its cards.
inline QStringList listedTitles(QWidget *widget)
{
    auto *list = qobject_cast<NodeListView *>(widget);
    if (!list || !listsComplete(widget->parentWidget() ? widget->parentWidget() : widget))
        return {};
    QStringList titles;
    for (const KelvoNode &node : list->listed())
        titles.append(node.title);
    return titles;
}

// Waits until the workspace has read the project's memory (through the hub's reader, away
// from the window's thread) and shown it.
inline bool memoryRead(const ProjectWorkspace *view)
{
    return view && QTest::qWaitFor([view] { return !view->isReading(); }, 20000);
}

// A memory file in a temporary home, written through a store whose clock the test sets,
// and the hub and navigation model a page reads.
class ProjectsFixture : public WidgetTesting::ComponentTest
{
protected:
    KelvoTest::TestHome home;
    QString path = home.path() + QStringLiteral("/kelvo.sqlite");
    qint64 clock = QDateTime::currentSecsSinceEpoch() - 3600;
    KelvoStore seed {path, [this] { return at(clock); }};
    KelvoHub hub {path};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};

    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.kelvo = &hub;
        environment.shell = &shell;
        environment.preferences = preferences.get();
        return environment;
    }

    KelvoProject project(const QString &name, const QString &summary = {},
                         const std::optional<QString> &rootPath = std::nullopt)
    {
        ++clock;
        return seed.setupProject(name, rootPath, summary).project;
    }

    KelvoNode remember(const KelvoProject &project, NodeKind kind, const QString &title,
                       Reliability reliability = Reliability::Verified,
                       const std::optional<TaskStatus> &status = std::nullopt, const QString &body = {})
    {
        ++clock;
        return seed.remember(std::nullopt, project.id, kind, title, body, reliability, status, QStringLiteral("claude-code"));
    }

    // A page whose first reload has read the memory.
    std::unique_ptr<ProjectsPage> loadedPage(ProjectsPageOptions options = {})
    {
        auto page = std::make_unique<ProjectsPage>(environment(), std::move(options));
        page->resize(1100, 800);
        QSignalSpy loaded(page.get(), &ProjectsPage::loaded);
        EXPECT_TRUE(loaded.wait());
        if (page->workspace()) {
            EXPECT_TRUE(memoryRead(page->workspace()));
        }
        return page;
    }

    // Reads the memory again and waits until the page shows what it holds.
    static void reload(ProjectsPage &page)
    {
        QSignalSpy loaded(&page, &ProjectsPage::loaded);
        page.reload();
        EXPECT_TRUE(loaded.wait());
        if (page.workspace()) {
            EXPECT_TRUE(memoryRead(page.workspace()));
        }
    }
};
