#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/SettingsSection.h"

class QWidget;

// A new view of the section, reading what it needs from the environment.
QWidget *makeSettingsSection(SettingsSection section, const AppEnvironment &environment, QWidget *parent);
