#include "App/SettingsWindow.h"

#include "Pages/Settings/SettingsView.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_environment(environment)
    , m_view(new SettingsView(environment, this))
{
    setObjectName(QStringLiteral("settings"));
    setWindowTitle(tr("Settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(fixedSize);
}

void SettingsWindow::showStoredSection()
{
    m_view->showStoredSection();
}
