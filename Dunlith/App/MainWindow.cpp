/*
 * Shows the app shell in a window whose frame is restored from the preferences at construction and
 * stored again at each close. Without a usable stored frame, the placement takes two passes: a
 * first guess that assumes no window decorations, then a correction at the first expose, when the
 * real decorations can be measured. One flag links the passes and makes the correction happen at
 * most once.
 */
#include "App/MainWindow.h"

#include "Shell/Views/AppShell.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

namespace {
const QString frameKey = QStringLiteral("mainWindowFrame");
}

MainWindow::MainWindow(const AppEnvironment &environment, QWidget *parent)
    : QMainWindow(parent)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(tr("Kelvo AI"));
    setMinimumSize(minimumSize);
    setCentralWidget(new AppShell(m_environment, {}, this));
    restoreFrame();
}

void MainWindow::saveFrame() const
{
    m_environment.preferences->setValue(frameKey, saveGeometry());
}

void MainWindow::restoreFrame()
{
    const QByteArray frame = m_environment.preferences->value(frameKey).toByteArray();
    // A stored value that Qt can't restore is treated like a missing one and leads to the first
    // launch placement.
    if (!frame.isEmpty() && restoreGeometry(frame))
        return;
    m_fittingFirstLaunch = true;
    setGeometry(firstLaunchGeometry(screen()->availableGeometry(), {}));
}

QRect MainWindow::firstLaunchGeometry(const QRect &available, const QMargins &frame)
{
    // The minimum is applied last, so it wins over a small screen. With 1024 × 700 available and a
    // 30 pixel title bar, the size is 1024 × 670 and the window's content starts 30 below the top.
    const QSize size = defaultSize.boundedTo(available.size().shrunkBy(frame)).expandedTo(minimumSize);
    const QSize outer = size.grownBy(frame);
    const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window manager tells the size of its frame only once the window shows on screen.
    if (m_fittingFirstLaunch)
        windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The handle exists by now, because the filter is installed on it only from the show event.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        keepFirstLaunchOnScreen();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keepFirstLaunchOnScreen()
{
    if (!m_fittingFirstLaunch)
        return;
    // Cleared before the geometry is touched, so an expose caused by the move can't start a second
    // correction.
    m_fittingFirstLaunch = false;
    windowHandle()->removeEventFilter(this);
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect available = screen()->availableGeometry();
    // A window that already fits keeps its place, even if the window manager put it off centre.
    if (!available.contains(outer))
        setGeometry(firstLaunchGeometry(available, frame));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    QMainWindow::closeEvent(event);
}
