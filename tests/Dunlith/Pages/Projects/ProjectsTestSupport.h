#pragma once

#include "KelvoCore/KelvoStore.h"
#include "Platform/Preferences.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/ProjectsPage.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/ShellModel.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <QCoreApplication>


#include <gtest/gtest.h>

#include <memory>

inline QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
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

    // A page whose first reload has run.
    std::unique_ptr<ProjectsPage> loadedPage(ProjectsPageOptions options = {})
    {
        auto page = std::make_unique<ProjectsPage>(environment(), std::move(options));
        page->resize(1100, 800);
        QCoreApplication::processEvents();
        return page;
    }
};
