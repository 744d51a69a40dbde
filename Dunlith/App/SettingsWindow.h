#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class SettingsView;

// The settings window: one per run, opened from the menu (Ctrl+,), the palette and the
// pages, 780 × 540; Esc and Ctrl+W close it. It sees the same shared objects as the main
// window.
class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize fixedSize {780, 540};

    explicit SettingsWindow(const AppEnvironment &environment, QWidget *parent = nullptr);

    const AppEnvironment &environment() const { return m_environment; }
    SettingsView *view() const { return m_view; }

    // Shows the section the preference names now (the palette may have stored another).
    void showStoredSection();
    // Centres the window over another one, inside the screen that one is on.
    void placeOver(const QWidget *window);

private:
    const AppEnvironment m_environment;
    SettingsView *m_view;
};
