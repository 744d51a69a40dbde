#pragma once

#include "Dashboards/DashboardStore.h"
#include "Platform/Preferences.h"
#include "MemoryHub/KelvoHub.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/ShellModel.h"
#include "Usage/UsageHub.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Widgets/WidgetTesting.h"

#include <QStringList>
#include <QWidget>

#include <memory>

// The shared objects of a dashboard page in a temporary home: a memory on a fresh file, a
// layouts file beside it, the navigation model and, when asked for, a usage hub that reads
// the (empty) logs of the temporary home.
class DashboardFixture : public WidgetTesting::ComponentTest
{
protected:
    KelvoTest::TestHome home;
    QString layoutsPath = home.path() + "/KelvoAI/layouts.json";
    KelvoHub hub {home.path() + "/KelvoAI/kelvo.sqlite"};
    DashboardStore store {layoutsPath};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    std::unique_ptr<UsageHub> usage;

    KelvoStore &memory() { return *hub.store(); }

    void makeUsageHub()
    {
        usage = std::make_unique<UsageHub>(home.path() + "/usage-cache.json", [] { return UsageHub::sources({}); });
    }

    AppEnvironment environment()
    {
        AppEnvironment environment;
        environment.kelvo = &hub;
        environment.dashboards = &store;
        environment.shell = &shell;
        environment.preferences = preferences.get();
        environment.usage = usage.get();
        return environment;
    }

    QByteArray layoutsFile() const { return KelvoTest::readAll(layoutsPath); }
};

// Every text the widget's labels show, in the order of the widget tree.
QStringList shownTexts(const QWidget *widget);
