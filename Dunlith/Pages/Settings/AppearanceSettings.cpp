/*
 * Ties two controls to state kept elsewhere: the theme picker to the stored preference and the
 * live appearance, the sidebar switch to the shell model. Each control takes its current value
 * before its signal is connected, so building the section writes nothing back. The shell and the
 * live appearance are optional, while the preferences must be there.
 */
#include "Pages/Settings/AppearanceSettings.h"

#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/AppearanceSetting.h"
#include "Pages/Settings/SettingsForm.h"
#include "Shell/Model/ShellModel.h"

#include <QSignalBlocker>

namespace {

// Pairs each setting's raw value, which the picker reports back, with the label it shows; fromRaw
// reverses the first half when the user chooses.
KelvoOptions appearanceOptions()
{
    KelvoOptions options;
    for (AppearanceSetting setting : AppearanceSetting::allCases())
        options.append({setting.toRaw(), setting.label()});
    return options;
}

} // namespace

AppearanceSettings::AppearanceSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_appearance(new KelvoSegmented(appearanceOptions()))
    , m_sidebar(new KelvoToggle(tr("Collapse the sidebar"),
                                {.on = environment.shell && environment.shell->isSidebarCollapsed()}))
{
    SettingsForm *form = SettingsForm::filling(this);

    form->addBlock(tr("Theme"))->addControlRow(tr("Appearance"), m_appearance);
    m_appearance->setSelection(AppearanceSetting::stored(*environment.preferences).toRaw());
    // The lambda copies the two pointers because the environment reference may not outlive the
    // constructor.
    connect(m_appearance, &KelvoChoiceRow::selectionChanged, this,
            [preferences = environment.preferences, appearance = environment.appearance](const QVariant &value) {
                const std::optional<AppearanceSetting> setting = AppearanceSetting::fromRaw(value.toString());
                // A value that matches no setting is dropped before anything is stored or applied.
                if (!setting)
                    return;
                setting->store(*preferences);
                if (appearance)
                    appearance->setSetting(*setting);
            });

    SettingsBlock *layoutBlock = form->addBlock(tr("Layout"));
    layoutBlock->addRow(m_sidebar);
    layoutBlock->setFooter(tr("Also Ctrl+Alt+S. The window works from 760 × 500; the Dashboard switches to two "
                              "columns below about 1,200 pixels."));
    if (ShellModel *shell = environment.shell) {
        connect(m_sidebar, &QAbstractButton::toggled, shell, &ShellModel::setSidebarCollapsed);
        connect(shell, &ShellModel::sidebarCollapsedChanged, m_sidebar, [this](bool collapsed) {
            // Without the blocker, setChecked would emit toggled and send the shell the change it
            // has just announced.
            const QSignalBlocker quiet(m_sidebar);
            m_sidebar->setChecked(collapsed);
        });
    } else {
        // With no shell there is nothing to collapse, so the switch stays visible but off limits.
        m_sidebar->setEnabled(false);
    }
}
