/*
 * Makes one row per registration target with an empty text, keeps the labels by target id, and
 * fills them from the hub's state map whenever followConnectionStates calls back. The rows are
 * made once, in the constructor; later only their texts change.
 */
#include "Pages/Settings/MCPSettings.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Settings/ConnectionStates.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/AppPaths.h"


MCPSettings::MCPSettings(const AppEnvironment &environment, QWidget *parent)
    : MCPSettings(environment, [] { return AppPaths::memoryServerExecutable(); }, parent)
{
}

MCPSettings::MCPSettings(const AppEnvironment &environment, ServerLocator server, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *servers = form->addBlock(tr("Kelvo AI memory server"));
    // The locator runs once, here, and is not kept, so the path shown stays as it was found when
    // the section was built.
    servers->addValueRow(tr("Server"), server().value_or(tr("Missing from the app")));
    if (environment.manager) {
        for (const KelvoHub::Target &target : KelvoHub::targets(*environment.manager))
            m_states.insert(target.id, servers->addValueRow(target.title, QString()));
    }
    form->addBlock()->addRow(new OpenPageButton(tr("Manage in MCP Servers…"), AppDestination::mcpServers,
                                                environment.shell, environment.actions));

    followConnectionStates(environment, this, [this] { showStates(); });
}

void MCPSettings::showStates()
{
    for (auto row = m_states.cbegin(); row != m_states.cend(); ++row) {
        const auto state = m_environment.kelvo ? m_environment.kelvo->states().constFind(row.key())
                                               : QMap<QString, MCPIntegration::State>::const_iterator {};
        // Without a hub, `state` is a default iterator that must not be compared or read, so the
        // hub is tested first. A target without an entry shows "…".
        const bool known = m_environment.kelvo && state != m_environment.kelvo->states().cend();
        row.value()->setText(known ? state->title() : QStringLiteral("…"));
    }
}
