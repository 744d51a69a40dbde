/*
 * Builds a scrolling column of an introduction, two cards and a note, and keeps each card's status
 * in step with its source. The server card counts installed states held by the memory hub and is
 * rewritten on statesChanged; the commands card counts items held by the browser and is rewritten
 * on scanApplied. The constructor fills both once from what is already known, and after that the
 * texts change only when those signals arrive.
 */
#include "Pages/Extensions/ExtensionsLibraryTab.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/MarkdownText.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Extensions/ExtensionBrowser.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Extensions/LibraryCard.h"
#include "Pages/Extensions/PageText.h"
#include "Shell/Model/ShellModel.h"

#include <QVBoxLayout>

ExtensionsLibraryTab::ExtensionsLibraryTab(const AppEnvironment &environment, ExtensionBrowser *browser,
                                           QWidget *parent)
    : QScrollArea(parent)
    , m_environment(environment)
    , m_browser(browser)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    ScrollFocus::attach(this, tr("Library"));
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    auto *intro = new KelvoLabel(tr("Extensions that ship with Kelvo AI. Install them per client in MCP Servers."),
                                 KelvoFont::body(), KelvoColor::textSecondary());
    intro->setWrapping(true);
    column->addWidget(intro);
    m_server = new LibraryCard(QStringLiteral("server.rack"), tr("Kelvo AI memory server"), tr("MCP server"),
                               tr("Gives Claude Code and Claude Desktop the project memory: context, search, decisions, "
                                  "tasks and session logs. 7 tools, 2 prompts."));
    m_commands = new LibraryCard(QStringLiteral("chevron.left.forwardslash.chevron.right"), tr("/setup and /set"),
                                 tr("Slash commands"),
                                 tr("/setup analyses the current folder and creates its memory; /set loads it in a new "
                                    "conversation or another account."));
    for (LibraryCard *card : {m_server, m_commands}) {
        // 900 - 64 = 836: a column 900 wide less its two margins of 32. On a wider window the card
        // stops growing there.
        card->setMaximumWidth(900 - 64);
        connect(card, &LibraryCard::manageRequested, this, [this] {
            if (m_environment.shell)
                m_environment.shell->go(AppDestination::mcpServers);
        });
        column->addWidget(card);
    }
    MarkdownText *note = markdownNote(tr("Kelvo AI bundles no third-party catalogue. Other extensions are installed with "
                                         "your client's own tools (`claude plugin install`, `claude mcp add`, Claude "
                                         "Desktop's settings) and then show up under Installed."),
                                      KelvoFont::caption(), KelvoColor::textTertiary());
    note->setMaximumWidth(900 - 64);
    column->addWidget(note);
    column->addStretch(1);
    setWidget(content);
    // The child selectors reach the viewport and the content widget too, so the background painted
    // by the page behind shows through.
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

    // The hub is optional: without one nothing is connected here and updateServer counts 0, "Not
    // connected". The browser below is used unchecked and must not be null.
    if (m_environment.kelvo)
        connect(m_environment.kelvo, &KelvoHub::statesChanged, this, &ExtensionsLibraryTab::updateServer);
    connect(m_browser, &ExtensionBrowser::scanApplied, this, &ExtensionsLibraryTab::updateCommands);
    updateServer();
    updateCommands();
}

// Needs both the hub and the manager; when either is absent the call does nothing and the card
// keeps its last count. The page calls this each time it switches to the tab.
void ExtensionsLibraryTab::refresh()
{
    if (m_environment.kelvo && m_environment.manager)
        m_environment.kelvo->refreshStates(*m_environment.manager);
}

QString ExtensionsLibraryTab::serverStatus(int connected)
{
    if (connected == 0)
        return tr("Not connected");
    return connected == 1 ? tr("Connected to 1 client") : tr("Connected to %1 clients").arg(connected);
}

QString ExtensionsLibraryTab::commandsStatus(int installed)
{
    if (installed == 0)
        return tr("Not installed");
    return installed == 1 ? tr("1 command file installed") : tr("%1 command files installed").arg(installed);
}

void ExtensionsLibraryTab::updateServer()
{
    int connected = 0;
    if (m_environment.kelvo) {
        // Adds 1 for an installed state and 0 for another kind: installed, other, installed gives
        // 2.
        for (const MCPIntegration::State &state : m_environment.kelvo->states())
            connected += state.kind == MCPIntegration::State::Kind::installed ? 1 : 0;
    }
    m_server->setStatus(serverStatus(connected), connected > 0);
}

void ExtensionsLibraryTab::updateCommands()
{
    const QList<ExtensionItem> &items = m_browser->items();
    // Commands the user wrote themselves are in the same list; managedByKelvo keeps them out of
    // the count.
    const int installed = int(std::count_if(items.cbegin(), items.cend(), [](const ExtensionItem &item) {
        return item.kind == ExtensionKind::command && item.managedByKelvo;
    }));
    m_commands->setStatus(commandsStatus(installed), installed > 0);
}
