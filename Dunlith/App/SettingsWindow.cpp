#include "App/SettingsWindow.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "Pages/Settings/SettingsView.h"

#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

SettingsWindow::SettingsWindow(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_environment(environment)
    , m_view(new SettingsView(environment, this))
{
    setObjectName(QStringLiteral("settings"));
    // A window of its own for assistive technology, as the main one is, not a bare container.
    AccessibleRole::set(this, QAccessible::Window);
    setWindowTitle(tr("Settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(fixedSize);
    // Esc and Ctrl+W close it, as they close a preferences window elsewhere on the desktop.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

void SettingsWindow::showStoredSection()
{
    m_view->showStoredSection();
}

void SettingsWindow::placeOver(const QWidget *window)
{
    const QRect available = window->screen()->availableGeometry();
    QRect frame({}, frameGeometry().size());
    frame.moveCenter(window->frameGeometry().center());
    const QPoint last(std::max(available.left(), available.right() + 1 - frame.width()),
                      std::max(available.top(), available.bottom() + 1 - frame.height()));
    move(std::clamp(frame.left(), available.left(), last.x()), std::clamp(frame.top(), available.top(), last.y()));
}
