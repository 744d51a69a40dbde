#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoSelect;

// The Prompt Engineer section: the engine and the Claude model the Prompt Engineer page
// uses, the same shared settings the page shows (with the one default pair while nothing
// is stored). The model is for the AI engines only.
class PromptEngineerSettings : public QWidget
{
    Q_OBJECT

public:
    explicit PromptEngineerSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    KelvoSelect *enginePicker() const { return m_engine; }
    KelvoSelect *modelPicker() const { return m_model; }

private:
    void showSettings();

    AppEnvironment m_environment;
    KelvoSelect *m_engine;
    KelvoSelect *m_model;
};
