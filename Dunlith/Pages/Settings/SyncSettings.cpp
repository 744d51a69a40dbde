/*
 * Builds a page on which only the number of connected clients is updated after construction; the
 * other rows keep the text they were given until the page is built again. The constructor has to
 * create m_connected before it calls followConnectionStates, whose callback writes to that label
 * through showConnected.
 */
#include "Pages/Settings/SyncSettings.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Settings/LastMemoryChange.h"
#include "Pages/Settings/ConnectionStates.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"


#include <algorithm>

SyncSettings::SyncSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *state = form->addBlock();
    state->addValueRow(tr("Cloud sync"), tr("None"));
    // Left blank rather than 0, so no number stands here before showConnected has counted.
    m_connected = state->addValueRow(tr("Clients connected"), QString());
    state->addValueRow(tr("Last memory change"), lastMemoryChangeText(environment.kelvo));
    state->setFooter(tr("Kelvo AI keeps everything on this computer. Your AI clients share one memory through the local "
                        "MCP server: /setup creates a project's memory, /set loads it in another conversation or "
                        "account, and sessions are logged with kelvo_log_session. The Dashboard refreshes every 10 "
                        "seconds."));
    form->addBlock()->addRow(new OpenPageButton(tr("Connect clients in MCP Servers…"), AppDestination::mcpServers,
                                                environment.shell, environment.actions));

    // The callback can run after the constructor has returned, so showConnected reads the member
    // copy of the environment, not the reference passed in.
    followConnectionStates(environment, this, [this] { showConnected(); });
}

void SyncSettings::showConnected()
{
    // Stays 0 when there is no kelvo. Otherwise only states of kind installed count: three states
    // of which two are installed show 2.
    int connected = 0;
    if (m_environment.kelvo) {
        const auto &states = m_environment.kelvo->states();
        connected = int(std::count_if(states.cbegin(), states.cend(), [](const MCPIntegration::State &state) {
            return state.kind == MCPIntegration::State::Kind::installed;
        }));
    }
    m_connected->setText(QString::number(connected));
}
