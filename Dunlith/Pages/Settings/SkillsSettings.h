#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoLabel;

// The Skills section: the skills, slash commands and subagents of every Claude Code scope
// together, read off the main thread each time the section is shown.
class SkillsSettings : public QWidget
{
    Q_OBJECT

public:
    explicit SkillsSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

private:
    KelvoLabel *m_skills;
    KelvoLabel *m_commands;
    KelvoLabel *m_agents;
};
