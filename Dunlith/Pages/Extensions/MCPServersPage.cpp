/*
 * Builds a scrolling page once and then refreshes its sections in place. The constructor lays them
 * out and fills them from what the environment already holds; signals of the hub and the profile
 * manager later refresh the server card and the target rows. The first show starts load, which
 * scans in the background, replaces the list of other servers and then has the hub refresh the
 * connection states. Hub, manager and shell may each be null; the page then shows or does less.
 */
#include "Pages/Extensions/MCPServersPage.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/MarkdownText.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Extensions/ExtensionCatalog.h"
#include "Extensions/ExtensionScopes.h"
#include "Platform/QueuedResult.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Extensions/PageText.h"
#include "Pages/Extensions/TargetRow.h"
#include "Shell/Model/ShellModel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Empties a layout so that it can be filled again. takeAt gives up the item but doesn't delete its
// widget, so both are deleted here; the index stays 0 because the remaining items move up. A
// nested layout has no widget() and its contents would stay behind, so rows must be added as
// single widgets.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Builds one row: a symbol that tells Claude Code from the desktop application, the name above
// scope and transport, and at the right the command or URL.
QWidget *otherServerRow(const ExtensionItem &server)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto *symbol = new SymbolView(server.client == ExtensionItem::claudeCode ? QStringLiteral("terminal")
                                                                             : QStringLiteral("macwindow"),
                                  13, SymbolImage::Weight::Regular, KelvoColor::textSecondary());
    symbol->setFixedWidth(20);
    layout->addWidget(symbol);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    KelvoLabel *name = plainText(server.name, KelvoFont::body(), KelvoColor::textPrimary());
    QFont medium = KelvoFont::body();
    medium.setWeight(QFont::Medium);
    name->setTextFont(medium);
    column->addWidget(name);
    // Takes the first detail as the transport, so the row depends on the order in which the
    // details were filled in.
    const QString transport = server.details.isEmpty() ? QString() : server.details.first().value;
    column->addWidget(plainText(server.scope + QStringLiteral(" \u00B7 ") + transport, KelvoFont::caption(),
                            KelvoColor::textTertiary()));
    layout->addLayout(column, 1);
    for (const ExtensionItem::Detail &detail : server.details) {
        // The labels are display texts, so "Command" is looked up in the catalog's own translation
        // context to match in a translated interface too; "URL" is compared as it stands. The
        // first match ends the loop, so a row shows at most one of them.
        if (detail.label == ExtensionCatalog::tr("Command") || detail.label == QLatin1String("URL")) {
            KelvoLabel *command = plainText(detail.value, KelvoFont::mono(), KelvoColor::textTertiary());
            // Without a limit a long command could take the width that the name column needs.
            command->setMaximumWidth(320);
            command->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(command);
            break;
        }
    }
    return row;
}

// Wraps a message in a widget of its own, so that it can stand between dividers and be removed by
// clear just like a server row.
QWidget *noteRow(KelvoLabel *text)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(text);
    return row;
}

} // namespace

// Uses the catalog's own scan. The other constructor accepts any scanner of the same type, for
// example one that returns fixed results.
MCPServersPage::MCPServersPage(const AppEnvironment &environment, QWidget *parent)
    : MCPServersPage(environment, &ExtensionCatalog::scan, parent)
{
}

MCPServersPage::MCPServersPage(const AppEnvironment &environment, Scanner scanner, QWidget *parent)
    : QScrollArea(parent)
    , m_environment(environment)
    , m_scanner(std::move(scanner))
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which lets the wrapped texts reflow when the
    // window is resized.
    setWidgetResizable(true);
    ScrollFocus::attach(this, tr("MCP Servers"));
    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(32, 32, 32, 32);
    auto *column = new QVBoxLayout;
    column->setSpacing(24);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(plainText(tr("MCP Servers"), KelvoFont::h1(), KelvoColor::textPrimary()));
    heading->addWidget(wrappedText(tr("Kelvo AI shares project memory with your AI clients through a local MCP server. "
                                  "The server runs only on this computer."),
                               KelvoFont::body(), KelvoColor::textSecondary()));
    column->addLayout(heading);
    column->addWidget(serverCard());
    column->addWidget(targetsSection());
    column->addWidget(otherSection());
    auto *clients = new QVBoxLayout;
    clients->setSpacing(8);
    clients->addWidget(sectionHeading(tr("Clients without MCP")));
    clients->addWidget(kelvoSurface(wrappedText(tr("ChatGPT and other chat apps can't reach a local MCP server. Use "
                                               "“Copy context” on a project to paste the same memory into them."),
                                            KelvoFont::body(), KelvoColor::textSecondary()),
                                    14, KelvoColor::surface(), 16));
    column->addLayout(clients);
    column->addStretch(1);
    auto *limit = new QWidget;
    limit->setLayout(column);
    // Keeps lines readable in a wide window; the stretch added after the column is there to take
    // the width beyond the limit.
    limit->setMaximumWidth(1000);
    outer->addWidget(limit, 1);
    outer->addStretch(0);
    setWidget(content);
    content->setAutoFillBackground(true);
    // A palette stores a plain colour that doesn't follow the appearance, so the background is set
    // once now and again whenever the appearance changes.
    const auto paintBackground = [content] {
        QPalette background = content->palette();
        background.setColor(QPalette::Window, KelvoColor::background().color());
        content->setPalette(background);
    };
    paintBackground();
    KelvoPainting::followAppearance(content, paintBackground);

    if (m_environment.kelvo) {
        // The card mixes counts with the state of the store, so both signals lead to the same full
        // refresh.
        for (auto signal : {&KelvoHub::countsChanged, &KelvoHub::storeChanged})
            connect(m_environment.kelvo, signal, this, &MCPServersPage::updateServerCard);
    }
    if (m_environment.manager)
        connect(m_environment.manager, &ProfileManager::profilesChanged, this, &MCPServersPage::updateTargets);
    // These calls need the labels and layouts made by the section builders, and the last two also
    // need widget(), so they come after setWidget. No scan has run yet: the other servers start
    // with a count of 0 and the placeholder row.
    updateServerCard();
    updateTargets();
    updateOtherServers();
}

// Creates the card with empty labels and keeps pointers to them; updateServerCard supplies the
// values and must not run before this.
QWidget *MCPServersPage::serverCard()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new SymbolTile(QStringLiteral("server.rack"), {.side = 40, .radius = 10, .pointSize = 18}),
                   0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(plainText(tr("Kelvo AI memory server"), KelvoFont::h3(), KelvoColor::textPrimary()));
    // The indicator is replaced at each update. A layout of its own keeps its place between the
    // title and the stretch.
    m_statusSlot = new QVBoxLayout;
    titleRow->addLayout(m_statusSlot);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(wrappedText(tr("7 tools (setup, context, remember, search, tasks, sessions) · prompts /setup and /set "
                                 "· stdio, local only"),
                              KelvoFont::bodySmall(), KelvoColor::textSecondary()));
    m_metrics = plainText(QString(), KelvoFont::bodySmall(), KelvoColor::textTertiary());
    column->addWidget(m_metrics);
    m_openError = wrappedText(QString(), KelvoFont::caption(), KelvoColor::error());
    column->addWidget(m_openError);
    m_databasePath = plainText(QString(), KelvoFont::mono(), KelvoColor::textTertiary());
    column->addWidget(m_databasePath);
    row->addLayout(column, 1);
    return kelvoSurface(content, 14, KelvoColor::surface(), 16);
}

QWidget *MCPServersPage::targetsSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeading(tr("Connect your AI clients")));
    auto *list = new QWidget;
    m_targets = new QVBoxLayout(list);
    m_targets->setContentsMargins(0, 0, 0, 0);
    // With neither margins nor spacing the dividers touch the rows and run the full width of the
    // list.
    m_targets->setSpacing(0);
    column->addWidget(kelvoSurface(list, 14, KelvoColor::surface(), std::nullopt));
    column->addWidget(markdownNote(tr("Connecting edits that client's own configuration (Claude Code: `claude mcp add --scope "
                                      "user`, plus the /setup and /set commands; Claude Desktop: its "
                                      "claude_desktop_config.json). Claude Desktop's Code tab always uses the Claude Code "
                                      "configuration (~/.claude), shared by every account: connecting a Desktop account "
                                      "connects it too. Restart Claude Desktop windows and start a new Code session "
                                      "afterwards so they load the server."),
                                   KelvoFont::caption(), KelvoColor::textTertiary()));
    return section;
}

// Builds the header and an empty list. updateOtherServers sets the header's text, shows or hides
// the button and fills the list.
QWidget *MCPServersPage::otherSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    m_otherHeader = sectionHeading(QString());
    header->addWidget(m_otherHeader);
    header->addStretch(1);
    m_manage = new KelvoButton(tr("Manage in Extensions"), KelvoButtonKind::Ghost, KelvoControlSize::Small);
    // Navigation belongs to the shell, so without one a click does nothing.
    connect(m_manage, &KelvoButton::clicked, this, [this] {
        if (m_environment.shell)
            m_environment.shell->go(AppDestination::extensions);
    });
    header->addWidget(m_manage);
    column->addLayout(header);
    auto *list = new QWidget;
    m_others = new QVBoxLayout(list);
    m_others->setContentsMargins(0, 0, 0, 0);
    m_others->setSpacing(0);
    column->addWidget(kelvoSurface(list, 14, KelvoColor::surface(), std::nullopt));
    return section;
}

// Passes a singular and a plural form for each count and joins the three parts with four spaces.
// The store's nodes are what the interface calls memories.
QString MCPServersPage::metrics(const KelvoStore::Counts &counts)
{
    return QStringList {KelvoFormat::counted(counts.projects, tr("%1 project"), tr("%1 projects")),
                        KelvoFormat::counted(counts.nodes, tr("%1 memory"), tr("%1 memories")),
                        KelvoFormat::counted(counts.sessions, tr("%1 session"), tr("%1 sessions"))}
        .join(QStringLiteral("    "));
}

QString MCPServersPage::serverStatus() const
{
    return m_status ? m_status->text() : QString();
}

QString MCPServersPage::otherServersHeader() const
{
    return m_otherHeader->text();
}

// Searches the page's children instead of keeping a list, so the result matches the latest
// updateTargets. Rows from an earlier call may have been deleted since and must not be kept.
QList<TargetRow *> MCPServersPage::targetRows() const
{
    return findChildren<TargetRow *>();
}

// Rewrites the whole card from the hub's present state. With no hub it shows "Unavailable", zero
// counts and no path.
void MCPServersPage::updateServerCard()
{
    KelvoHub *hub = m_environment.kelvo;
    // Ready needs three things at once: a hub, an executable for the server and no error from
    // opening the store.
    const bool ready = hub && hub->memoryServerExecutable() && !hub->openError();
    // Does nothing on the first run. Afterwards the deleted widget leaves its layout by itself, so
    // the slot holds just the new indicator.
    delete m_status;
    m_status = ready ? new StatusIndicator(tr("Ready"), KelvoTone::success)
                     : new StatusIndicator(tr("Unavailable"), KelvoTone::error);
    m_statusSlot->addWidget(m_status);
    const KelvoStore::Counts counts = hub ? hub->counts() : KelvoStore::Counts {};
    m_metrics->setText(metrics(counts));
    const QString error = hub && hub->openError() ? *hub->openError() : QString();
    m_openError->setText(error);
    // An empty label would still take up a line and its spacing in the column, so it is hidden
    // while there is no error.
    m_openError->setVisible(!error.isEmpty());
    m_databasePath->setText(hub && hub->store() ? hub->store()->path() : QString());
}

// Deletes the rows and makes new ones from the manager's profiles, at construction and after each
// change of the profiles. Without a hub or a manager the list stays empty.
void MCPServersPage::updateTargets()
{
    clear(m_targets);
    if (!m_environment.kelvo || !m_environment.manager)
        return;
    const QList<KelvoHub::Target> targets = KelvoHub::targets(*m_environment.manager);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // A divider goes before each row except the first: three targets give two dividers.
        if (i > 0)
            m_targets->addWidget(new KelvoDivider(Qt::Horizontal));
        m_targets->addWidget(new TargetRow(*m_environment.kelvo, targets.at(i)));
    }
    // Rows made after the controls below them: Tab follows the page down all the same.
    TabOrder::followLayout(widget());
}

// Rebuilds the section from m_otherServers and m_unreadLists, so load sets both before calling
// this.
void MCPServersPage::updateOtherServers()
{
    clear(m_others);
    // Counts servers, not notes: with four servers and one unread list the header says 4 above
    // five rows.
    m_otherHeader->setText(tr("Other servers · %1").arg(m_otherServers.size()));
    m_manage->setVisible(!m_otherServers.isEmpty());
    // A list left unread first: the servers below may not be all of them.
    QList<QWidget *> rows;
    for (const QString &line : std::as_const(m_unreadLists))
        rows.append(noteRow(wrappedText(line, KelvoFont::bodySmall(), KelvoColor::warning())));
    for (const ExtensionItem &server : std::as_const(m_otherServers))
        rows.append(otherServerRow(server));
    // An unread list already fills a row here, which keeps the page from saying that no server is
    // configured when one may have been missed.
    if (rows.isEmpty()) {
        rows.append(noteRow(wrappedText(tr("No other MCP server is configured in Claude Code or Claude Desktop."),
                                        KelvoFont::body(), KelvoColor::textSecondary())));
    }
    // The rows were gathered first so that notes, servers and the placeholder all get dividers by
    // the same rule.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            m_others->addWidget(new KelvoDivider(Qt::Horizontal));
        m_others->addWidget(rows.at(i));
    }
    TabOrder::followLayout(widget());
}

void MCPServersPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // A page can be hidden and shown again; the flag keeps that from starting another scan. A
    // direct call to load isn't held back by it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        load();
    }
}

// Returns before the scan has finished. otherServersLoaded tells when the result is on the page.
void MCPServersPage::load()
{
    if (m_environment.kelvo)
        m_environment.kelvo->refreshCounts();
    // Without a manager the scopes are made from a profile store at the default root, so the scan
    // runs in either case.
    const ExtensionScopes scopes = m_environment.manager
                                       ? ExtensionScopes::current(*m_environment.manager)
                                       : ExtensionScopes::current({}, ProfileStore(ProfileStore::defaultRoot()));
    // QtConcurrent copies the scanner and both scope arguments, so the worker doesn't read the
    // page's members while it runs. The callback changes widgets and therefore has to run on the
    // page's thread.
    whenFinished(this, QtConcurrent::run(m_scanner, scopes.code, scopes.desktop), [this](QFuture<ExtensionCatalog::Scan> scan) {
        const ExtensionCatalog::Scan found = scan.result();
        // The old result is replaced, not extended, so a second load doesn't list a server twice
        // and drops those that are gone.
        m_otherServers.clear();
        m_unreadLists = found.unread;
        for (const ExtensionItem &item : found.items) {
            // The scan finds other kinds of extension as well. Servers managed by Kelvo AI are
            // left out, since this section is for the others.
            if (item.kind == ExtensionKind::mcpServer && !item.managedByKelvo)
                m_otherServers.append(item);
        }
        updateOtherServers();
        emit otherServersLoaded();
        // Comes last, so the list is already filled when the connection states are refreshed. The
        // refresh needs the hub and the manager, while the scan above needs neither.
        if (m_environment.kelvo && m_environment.manager)
            m_environment.kelvo->refreshStates(*m_environment.manager);
    });
}
