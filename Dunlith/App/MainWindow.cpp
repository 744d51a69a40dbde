#include "App/MainWindow.h"

#include "Shell/Views/AppShell.h"

#include <QCloseEvent>
#include <QSettings>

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
    if (frame.isEmpty() || !restoreGeometry(frame))
        resize(defaultSize);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    QMainWindow::closeEvent(event);
}
