#pragma once

#include "Dashboards/DashboardSnapshot.h"
#include "MemoryHub/KeptReadings.h"
#include "Shell/Model/AppEnvironment.h"
#include "Pages/Dashboard/RenameLayoutDialog.h"
#include "Pages/Dashboard/WidgetLibrary.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

class BentoGrid;
class KelvoButton;
class KelvoLabel;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class StatusIndicator;
class Toast;

// The home page: a greeting with the memory's state, the layout menu and the customise
// switch over the grid of the active layout. While shown it takes a fresh snapshot at once
// and then at every interval; the timer belongs to the page, so nothing runs once it is gone.
// The memory is read off the window's thread, and only when it changed since the last
// snapshot: meanwhile the page shows that snapshot, kept from its last visit.
class DashboardPage : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::chrono::milliseconds interval = std::chrono::seconds(10);
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
        QTimeZone zone = QTimeZone::systemTimeZone();
        // Reads the memory's part of a snapshot, on the memory reader's thread.
        std::function<DashboardSnapshot(const KelvoStore &)> readSnapshot = [](const KelvoStore &store) {
            return DashboardSnapshot::load(&store);
        };
    };

    static constexpr int padding = 32;

    explicit DashboardPage(const AppEnvironment &environment, QWidget *parent = nullptr);
    DashboardPage(const AppEnvironment &environment, Options options, QWidget *parent = nullptr);

    // "Good morning." from 5 to 11, "Good afternoon." from 12 to 17, else "Good evening.",
    // by the hour of `at` in `zone`.
    static QString greeting(const QDateTime &at, const QTimeZone &zone);
    // 2 below a usable width (the page's width less the padding on both sides) of 1,000, else 4.
    static int columnsFor(int pageWidth);

    const DashboardSnapshot &snapshot() const { return m_snapshot; }
    bool isCustomizing() const { return m_customizing; }
    void setCustomizing(bool customizing);
    int passes() const { return m_passes; }

    BentoGrid *grid() const { return m_grid; }
    KelvoButton *customizeButton() const { return m_customize; }
    KelvoButton *addWidgetButton() const { return m_addWidget; }
    KelvoButton *layoutButton() const { return m_layoutButton; }
    StatusIndicator *memoryStatus() const { return m_status; }
    Toast *saveErrorToast() const { return m_toast; }
    // Shown until closed when the layouts file could not be read at start.
    Toast *readErrorToast() const { return m_readToast; }
    // Open while shown; null otherwise.
    WidgetLibrary *widgetLibrary() const { return m_library; }
    RenameLayoutDialog *renameDialog() const { return m_rename; }

    void openWidgetLibrary();
    void openRenameDialog();

    // One refresh pass: snapshot, 7-day totals, usage refresh while not loaded, counts. The
    // pass ends (refreshed()) once the memory has been read or found unchanged.
    void refresh();

signals:
    void refreshed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeHeader();
    void showLayout();
    void showSnapshot(DashboardSnapshot snapshot, Reading reading);
    void showStatus();
    void showUsage();
    void showSaveError();
    void showReadError();

    AppEnvironment m_environment;
    Options m_options;
    DashboardSnapshot m_snapshot;
    // Whether a snapshot has been shown yet.
    bool m_shown = false;
    bool m_customizing = false;
    int m_passes = 0;
    QTimer m_timer;

    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    KelvoLabel *m_greeting = nullptr;
    QWidget *m_statusSlot = nullptr;
    StatusIndicator *m_status = nullptr;
    KelvoButton *m_layoutButton = nullptr;
    KelvoButton *m_customize = nullptr;
    QVBoxLayout *m_toastSlot = nullptr;
    Toast *m_toast = nullptr;
    Toast *m_readToast = nullptr;
    std::optional<QString> m_dismissedError;
    BentoGrid *m_grid = nullptr;
    KelvoButton *m_addWidget = nullptr;
    QPointer<WidgetLibrary> m_library;
    QPointer<RenameLayoutDialog> m_rename;
};
