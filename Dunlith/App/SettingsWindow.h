#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

// The settings window: one per run, opened from the menu (Ctrl+,) and by the pages; it
// sees the same shared objects as the main window.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWindow(const AppEnvironment &environment, QWidget *parent = nullptr);

    const AppEnvironment &environment() const { return m_environment; }

private:
    const AppEnvironment m_environment;
};
