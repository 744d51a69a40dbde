#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoSegmented;
class KelvoToggle;

// The Appearance section: Automatic, Light or Dark for the whole application, applied at
// once on a change (showing the section applies nothing), and the main window's sidebar
// collapsed or not, following the shell both ways.
class AppearanceSettings : public QWidget
{
    Q_OBJECT

public:
    explicit AppearanceSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    KelvoSegmented *appearancePicker() const { return m_appearance; }
    KelvoToggle *sidebarSwitch() const { return m_sidebar; }

private:
    KelvoSegmented *m_appearance;
    KelvoToggle *m_sidebar;
};
