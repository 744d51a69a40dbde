#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoLabel;

// The Memory section: what the memory database holds, when a memory last changed, where the
// file lies and how large it is. Without a database only the reason it could not be opened.
// The counts are taken again each time the section is shown.
class MemorySettings : public QWidget
{
    Q_OBJECT

public:
    explicit MemorySettings(const AppEnvironment &environment, QWidget *parent = nullptr);

private:
    void buildUnavailable(class SettingsForm *form);
    void buildFacts(SettingsForm *form);
    void showCounts();

    AppEnvironment m_environment;
    KelvoLabel *m_projects = nullptr;
    KelvoLabel *m_memories = nullptr;
    KelvoLabel *m_sessions = nullptr;
};
