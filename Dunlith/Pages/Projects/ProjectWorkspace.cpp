/*
 * Puts together a project's page and keeps three pieces of state that its tabs share: the project
 * value, the memory last read and the drafts. A read is requested through m_reading, runs in the
 * store's reader and comes back to showMemory(), which redraws the visible tab alone; a hidden tab
 * catches up when setTab() shows it. Writes go through the hub, whose written() signal starts the
 * next read. The constructor builds the header, the tab views and the toast band in that order,
 * before the first reload().
 */
#include "Pages/Projects/ProjectWorkspace.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoTabs.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Components/ToastBand.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Pages/Projects/EnumOptions.h"
#include "Pages/Projects/MemoryTab.h"
#include "Pages/Projects/PageScrollArea.h"
#include "Pages/Projects/PathButton.h"
#include "Pages/Projects/SettingsTab.h"
#include "Pages/Projects/TasksTab.h"
#include "Pages/Projects/TextLabel.h"
#include "Pages/Projects/WorkspaceContents.h"
#include "Pages/Projects/WorkspaceTab.h"
#include "Platform/FileReveal.h"
#include "Platform/QueuedResult.h"
#include "Projects/ProjectStatusText.h"
#include "Shell/Model/ShellModel.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcWorkspace, "ai.kelvo.projects")

constexpr int kColumnWidth = 1100;
constexpr int kMargin = 32;

KelvoTone statusTone(const QString &status)
{
    return status == QLatin1String("active") ? KelvoTone::success : KelvoTone::neutral;
}

} // namespace

ProjectWorkspace::ProjectWorkspace(Services services, const KelvoProject &project, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_project(project)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(makeHeader());
    m_tabs = new KelvoTabs(enumOptions<ProjectTab>());
    m_tabs->setSelection(toRaw(m_tab));
    // The tab bar deals in raw values; one that matches no tab falls back to the overview.
    connect(m_tabs, &KelvoTabs::selectionChanged, this, [this](const QVariant &value) {
        setTab(fromRaw<ProjectTab>(value.toString()).value_or(ProjectTab::overview));
    });
    layout->addWidget(m_tabs);
    layout->addWidget(makeTabViews());
    layout->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new PageScrollArea(column, kColumnWidth, kMargin, m_project.name);
    page->addWidget(scroll);
    // The toast takes a band under the page, so it never pushes the buttons down nor covers
    // any of them.
    m_toasts = new ToastBand(scroll, [scroll](int band) { scroll->setBottomBand(band); });

    // What the window writes lands in the background: the tabs show it once it is written.
    if (m_services.kelvo)
        connect(m_services.kelvo, &KelvoHub::written, this, &ProjectWorkspace::reloadMemory);
    reload();
    // Without a store reload() reads nothing; the tab still shows its empty state.
    if (!m_services.kelvo || !m_services.kelvo->store())
        m_tabViews.value(m_tab)->refresh();
}

QWidget *ProjectWorkspace::makeHeader()
{
    // The project's name leads and its two actions trail; on a narrow window the actions wrap
    // below the name.
    auto *header = new QWidget;
    auto *layout = new FlowLayout(16, header);
    auto *identity = new QWidget(header);
    auto *identityRow = new QHBoxLayout(identity);
    identityRow->setContentsMargins(0, 0, 0, 0);
    identityRow->setSpacing(16);
    identityRow->addWidget(new SymbolTile(u"folder.fill"_symbol, {.side = 48, .radius = 14, .pointSize = 20}), 0,
                           Qt::AlignTop);

    m_titleColumn = new QVBoxLayout;
    m_titleColumn->setSpacing(4);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    m_name = textLabel(m_project.name, KelvoFont::h1(), KelvoColor::textPrimary());
    nameRow->addWidget(m_name, 0);
    m_status = new Badge(statusTitle(m_project.status), statusTone(m_project.status));
    nameRow->addWidget(m_status);
    nameRow->addStretch(1);
    m_titleColumn->addLayout(nameRow);
    // The button exists only while the project has a root path; updateHeader() keeps to the same
    // rule later.
    if (m_project.rootPath)
        addFolderButton(*m_project.rootPath);
    identityRow->addLayout(m_titleColumn, 1);
    layout->addWidget(identity);

    auto *actions = new QWidget(header);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(16);
    m_copy = new KelvoButton(tr("Copy context"), KelvoButtonKind::Secondary, KelvoControlSize::Regular);
    m_copy->setSymbol(u"doc.on.doc"_symbol);
    m_copy->setToolTip(tr("Copies this project's memory as Markdown, for AIs without MCP (ChatGPT…)"));
    connect(m_copy, &KelvoButton::clicked, this, &ProjectWorkspace::copyContext);
    actionRow->addWidget(m_copy);
    m_prompt = new KelvoButton(tr("Prompt Engineer"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
    m_prompt->setSymbol(u"wand.and.stars"_symbol);
    connect(m_prompt, &KelvoButton::clicked, this, &ProjectWorkspace::openPromptEngineer);
    actionRow->addWidget(m_prompt);
    layout->addWidget(actions);
    layout->setAlignment(actions, Qt::AlignRight);
    return header;
}

void ProjectWorkspace::setProject(const KelvoProject &project)
{
    // An equal value leaves the header alone, so its badge isn't rebuilt for nothing.
    if (project == m_project)
        return;
    m_project = project;
    updateHeader();
}

void ProjectWorkspace::updateHeader()
{
    m_name->setText(m_project.name);
    auto *status = new Badge(statusTitle(m_project.status), statusTone(m_project.status));
    // The badge sits in the nested name row, while its parent's layout is the outer row;
    // replaceWidget() searches nested layouts by default and so finds it. It hands back the old
    // layout item, which the caller must delete, and leaves the old badge itself alive, hence the
    // second delete.
    delete m_status->parentWidget()->layout()->replaceWidget(m_status, status);
    delete m_status;
    m_status = status;
    // Four cases: button and path update the button in place, a button without a path is removed,
    // a path without a button adds one, and neither needs nothing. The cast holds because
    // addFolderButton() alone sets m_folderButton to a widget, and that is a PathButton. After the
    // delete the pointer must be cleared, as folderButton() hands it out and the next update tests
    // it.
    if (m_folderButton && m_project.rootPath) {
        static_cast<PathButton *>(m_folderButton)->setPath(*m_project.rootPath);
    } else if (m_folderButton) {
        delete m_folderButton;
        m_folderButton = nullptr;
    } else if (m_project.rootPath) {
        addFolderButton(*m_project.rootPath);
    }
}

void ProjectWorkspace::addFolderButton(const QString &rootPath)
{
    auto *button = new PathButton(rootPath);
    button->setToolTip(tr("Show in Files"));
    connect(button, &PathButton::clicked, this, &ProjectWorkspace::revealFolder);
    m_folderButton = button;
    // Appended below the name row, so m_titleColumn must already exist; makeHeader() creates it
    // before its own call.
    m_titleColumn->addWidget(button);
}

void ProjectWorkspace::reload()
{
    if (!m_services.kelvo || !m_services.kelvo->store())
        return;
    // Replaces whatever was typed in the drafts with the project's values; reloadMemory() is the
    // way to read without losing them.
    m_drafts = {m_project.name, m_project.summary, m_project.status};
    // Set before the request, so the read that follows is drawn even when it equals the memory
    // already held.
    m_redrawNext = true;
    reloadMemory();
}

// What is typed in the drafts stays. A burst of writes costs at most two reads.
void ProjectWorkspace::reloadMemory()
{
    KelvoHub *hub = m_services.kelvo;
    // The reader is asked for only when a store is open; otherwise there is nothing to read and
    // the tabs keep what they show.
    StoreReader *reader = hub && hub->store() ? hub->reader() : nullptr;
    if (!reader)
        return;
    // The id is copied into the inner function because that runs in the background, where
    // m_project must not be touched: the window's thread may replace it meanwhile. Only
    // showMemory() takes the result into the workspace.
    m_reading.request(
        [reader, id = m_project.id] {
            return reader->read([id](const KelvoStore &store) { return ProjectMemory::load(store, id); });
        },
        [this](QFuture<ProjectMemory> read) { showMemory(std::move(read)); });
}

// A write elsewhere (another project, a prompt, a setting) changes nothing here: the tab
// stays as it is drawn.
void ProjectWorkspace::showMemory(QFuture<ProjectMemory> read)
{
    try {
        // A read that failed throws here; one called off (the reader stopping) brings nothing.
        read.waitForFinished();
        if (read.resultCount() == 0)
            return;
        ProjectMemory memory = read.result();
        // Compared before the move below, while m_memory still holds what the tab was drawn from.
        const bool redraw = m_redrawNext || memory != m_memory;
        m_memory = std::move(memory);
        // Cleared only after a successful read. After one that failed or was called off, the flag
        // stays set and the next good read is still drawn.
        m_redrawNext = false;
        // Just the visible tab is redrawn here. The others read m_memory when showTabView()
        // refreshes them, so a write costs one redraw, not one for each tab.
        if (WorkspaceTab *view = m_tabViews.value(m_tab); view && redraw)
            view->refresh();
    } catch (const std::exception &error) {
        // Each list is read on its own and left empty when it fails: this is the reader gone.
        qCWarning(lcWorkspace) << "cannot read the project's memory:" << error.what();
    }
    // Sent after a failed read too, with the old memory kept; a read that was called off has
    // returned above and sends nothing.
    emit memoryRead();
}

void ProjectWorkspace::reloadProject()
{
    KelvoStore *store = m_services.kelvo ? m_services.kelvo->store() : nullptr;
    if (!store)
        return;
    try {
        // Read directly on the calling thread, unlike the memory. A store error is logged before
        // setProject() is reached, so the old value and header stay.
        setProject(store->requireProject(m_project.id));
    } catch (const KelvoStoreError &error) {
        qCWarning(lcWorkspace) << "cannot read the project again:" << error.what();
    }
}

QWidget *ProjectWorkspace::makeTabViews()
{
    auto *views = new QWidget;
    auto *layout = new QVBoxLayout(views);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tabs are created while the workspace's constructor is still running: the header exists,
    // but m_toasts and the first memory do not. A tab's constructor must therefore not show a
    // toast or count on loaded lists.
    m_tabViews = {
        {ProjectTab::overview, new BuiltTab(*this, &WorkspaceContents::overview)},
        {ProjectTab::architecture, new BuiltTab(*this, &WorkspaceContents::architecture)},
        {ProjectTab::tasks, new TasksTab(*this)},
        {ProjectTab::files, new BuiltTab(*this, &WorkspaceContents::files)},
        {ProjectTab::memory, new MemoryTab(*this)},
        {ProjectTab::sessions, new BuiltTab(*this, &WorkspaceContents::sessions)},
        {ProjectTab::graph, new BuiltTab(*this, &WorkspaceContents::graph)},
        {ProjectTab::settings, new SettingsTab(*this)},
    };
    // Goes by the order of the cases, not of the map. A new case of ProjectTab needs an entry
    // above, because value() returns null for a missing key and the view is used without a check.
    for (ProjectTab tab : allCases<ProjectTab>()) {
        WorkspaceTab *view = m_tabViews.value(tab);
        view->setVisible(tab == m_tab);
        layout->addWidget(view);
    }
    return views;
}

void ProjectWorkspace::showTabView()
{
    for (auto it = m_tabViews.cbegin(); it != m_tabViews.cend(); ++it)
        it.value()->setVisible(it.key() == m_tab);
    // Reads that arrived while this tab was hidden did not draw it, so it has to be refreshed on
    // every switch.
    m_tabViews.value(m_tab)->refresh();
}

void ProjectWorkspace::setTab(ProjectTab tab)
{
    // Done before the check, so the tab bar agrees with m_tab even when the tab stays the same.
    // When the call comes from the bar's own signal, this sets the value it already has.
    m_tabs->setSelection(toRaw(tab));
    if (tab == m_tab)
        return;
    m_tab = tab;
    showTabView();
}

void ProjectWorkspace::copyContext()
{
    if (!m_services.kelvo)
        return;
    const auto copying = PaletteCommands::copyContext(*m_services.kelvo, m_project, m_services.buildContext);
    whenFinished(this, copying, [this](const QFuture<std::optional<PaletteCommands::CopiedContext>> &done) {
        // A copy that was called off has no result, and result() may not be asked for then; it is
        // treated like an empty one, and no toast appears.
        const std::optional<PaletteCommands::CopiedContext> copied = done.resultCount() > 0 ? done.result() : std::nullopt;
        if (!copied)
            return;
        // The activity shows the copy once it is recorded (the hub's written()).
        showToast({tr("Context copied"),
                   KelvoFormat::counted(copied->context.includedNodes,
                                        tr("%1 memory, ~%2 tokens (estimate). Paste it into any AI."),
                                        tr("%1 memories, ~%2 tokens (estimate). Paste it into any AI."))
                       .arg(KelvoFormat::integer(copied->context.estimatedTokens))});
    });
}

void ProjectWorkspace::showToast(const ToastText &text)
{
    // The text is kept beside the band's view so that toast() and toastView() describe the same
    // toast; closeToast() clears both together for that reason.
    m_toast = text;
    const std::optional<QString> message = text.message.isEmpty() ? std::nullopt : std::optional(text.message);
    m_toasts->show(text.title, message, text.tone, [this] { closeToast(); });
}

void ProjectWorkspace::closeToast()
{
    m_toast.reset();
    m_toasts->clear();
}

Toast *ProjectWorkspace::toastView() const
{
    return m_toasts->toast();
}

void ProjectWorkspace::openPromptEngineer()
{
    ShellModel *shell = m_services.shell;
    // Set before the page changes, so the project is already chosen when the prompt page comes up.
    shell->setPromptProjectID(m_project.id);
    shell->go(AppDestination::promptEngineer);
}

void ProjectWorkspace::revealFolder()
{
    if (m_project.rootPath)
        FileReveal::reveal(*m_project.rootPath);
}

QString ProjectWorkspace::deleteTitle(const QString &name)
{
    return tr("Delete “%1” from Kelvo AI?").arg(name);
}

void ProjectWorkspace::confirmDelete()
{
    // The pointer turns null by itself when the alert is destroyed, so a second request does
    // nothing while one is open and can ask again afterwards.
    if (m_confirmation)
        return;
    m_confirmation = KelvoAlert::ask({deleteTitle(m_project.name),
                                      tr("All memories, tasks and sessions of this project are removed from Kelvo "
                                         "AI. Files in the project folder are never touched."),
                                      tr("Delete project memory")},
                                     this, [this] { deleteProject(); });
}

void ProjectWorkspace::deleteProject()
{
    // Deleted in the background: the projects page reads the list again once it is done.
    if (KelvoHub *hub = m_services.kelvo; hub && hub->store()) {
        hub->writeReporting(tr("The project %1 was not deleted.").arg(m_project.name),
                            [id = m_project.id](KelvoStore &store) { store.deleteProject(id); });
    }
    // Leaves the page at once, without waiting for the write, and also when no store is open and
    // nothing was deleted.
    m_services.shell->go(AppDestination::projects);
}
