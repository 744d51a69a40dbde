/*
 * Binds two selects to the shared PromptEngineSettings in both directions. A choice made here
 * arrives as a raw string, is turned back into its enum and written to the settings. Their
 * engineChanged and modelChanged signals, whoever caused the change, lead to showSettings, which
 * sets both selects again. The raw strings are the keys of the options, so options and selections
 * both have to come from toRaw.
 */
#include "Pages/Settings/PromptEngineerSettings.h"

#include "Base/EnumText.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Prompts/PromptEngineSettings.h"

#include <QSignalBlocker>

namespace {

// The options follow allCasesList in content and order, so a case added to that list appears here
// too. The first part of each pair is the value the select reports, the second its title.
KelvoOptions engineOptions()
{
    KelvoOptions options;
    for (PromptEngineChoice choice : allCasesList<PromptEngineChoice>())
        options.append({toRaw(choice), title(choice)});
    return options;
}

KelvoOptions modelOptions()
{
    KelvoOptions options;
    for (ClaudeModel model : allCasesList<ClaudeModel>())
        options.append({toRaw(model), title(model)});
    return options;
}

} // namespace

PromptEngineerSettings::PromptEngineerSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_engine(new KelvoSelect(tr("Default engine"), engineOptions()))
    , m_model(new KelvoSelect(tr("Claude model"), modelOptions()))
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *choices = form->addBlock();
    choices->addControlRow(tr("Default engine"), m_engine);
    choices->addControlRow(tr("Claude model"), m_model);
    choices->setFooter(tr("Local runs offline from the project memory. Claude API rewrites the local draft with your "
                          "own key (AI Providers); only the request and the draft are sent."));
    form->addBlock()->addRow(new OpenPageButton(tr("Open Prompt Engineer…"), AppDestination::promptEngineer,
                                                environment.shell, environment.actions));

    PromptEngineSettings *settings = environment.promptSettings;
    // Without settings both selects stay in view but disabled, and showSettings, which uses the
    // settings unchecked, is neither called nor connected.
    if (!settings) {
        m_engine->setEnabled(false);
        m_model->setEnabled(false);
        return;
    }
    showSettings();
    // With `settings` as the context object, Qt drops the connection when either the select or the
    // settings are destroyed. A string that fromRaw doesn't know changes nothing.
    connect(m_engine, &KelvoSelect::selectionChanged, settings, [settings](const QVariant &value) {
        if (const auto choice = fromRaw<PromptEngineChoice>(value.toString()))
            settings->setEngine(*choice);
    });
    connect(m_model, &KelvoSelect::selectionChanged, settings, [settings](const QVariant &value) {
        if (const auto model = fromRaw<ClaudeModel>(value.toString()))
            settings->setModel(*model);
    });
    connect(settings, &PromptEngineSettings::engineChanged, this, &PromptEngineerSettings::showSettings);
    connect(settings, &PromptEngineSettings::modelChanged, this, &PromptEngineerSettings::showSettings);
}

void PromptEngineerSettings::showSettings()
{
    PromptEngineSettings *settings = m_environment.promptSettings;
    // Setting a selection could otherwise emit selectionChanged and write back what was just read.
    // Both blockers stand before the first setSelection and end with the function.
    const QSignalBlocker quietEngine(m_engine);
    const QSignalBlocker quietModel(m_model);
    m_engine->setSelection(toRaw(settings->engine()));
    m_model->setSelection(toRaw(settings->model()));
    // With the local engine the model can't be changed but still shows, and the settings keep it
    // for a later switch. engineChanged leads here, so picking another engine enables the select
    // again.
    m_model->setEnabled(settings->engine() != PromptEngineChoice::local);
}
