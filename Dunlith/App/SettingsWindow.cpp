#include "App/SettingsWindow.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_environment(environment)
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(tr("Settings"));
    new QVBoxLayout(this);
    resize(720, 520);
}
