#include "App/MainWindow.h"

#include "Shell/Views/AppShell.h"

#include <QCloseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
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
    prepareForOpenGL();
    restoreFrame();
}

void MainWindow::prepareForOpenGL()
{
    // The graph page's web view draws through OpenGL. A window whose surface is not OpenGL
    // is made anew when such a view first shows in it (the screen goes black meanwhile),
    // so the window has one from the start: a child that draws with OpenGL, never shown,
    // is enough for Qt to make it so. Without OpenGL (no valid shared context) there is
    // nothing to prepare for.
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return;
    auto *openGL = new QOpenGLWidget(this);
    openGL->setObjectName(QStringLiteral("openGLSurface"));
    openGL->hide();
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
