/*
 * Lists the projects read from the memory as cards or rows, and puts a workspace in their place
 * while the shell has one of them selected. A change of the selection or of the hub queues a
 * reload(), whose result goes to showOverview(); that keeps it in m_overview, rebuilds the items
 * when it differs and then chooses between list and workspace. Search, filter, sort and view
 * switch read nothing: they run showListing() over m_overview. Clicking an item only tells the
 * shell, whose signal the page follows. The widgets must be built before the first reload(), as
 * the later steps use them unchecked.
 */
#include "Pages/Projects/ProjectsPage.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "MemoryHub/KelvoHub.h"
#include "DesignSystem/Components/AdaptiveGridLayout.h"
#include "Pages/Projects/EnumOptions.h"
#include "Pages/Projects/NewProjectSheet.h"
#include "Pages/Projects/PageScrollArea.h"
#include "Pages/Projects/ProjectCard.h"
#include "Pages/Projects/ProjectRow.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/TextLabel.h"
#include "Projects/ProjectListing.h"
#include "Shell/Model/ShellModel.h"

#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 1200;
constexpr int kMargin = 32;

} // namespace

ProjectsPage::ProjectsPage(const AppEnvironment &environment, ProjectsPageOptions options, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_options(std::move(options))
{
    // Read before makeToolbar(), which takes the active state of the two view buttons from it.
    // Without a stored choice the grid shows.
    m_gridView = m_environment.preferences->value(gridViewKey, true).toBool();

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(24);
    columnLayout->addWidget(makeHeader());
    columnLayout->addWidget(makeToolbar());
    columnLayout->addWidget(makeContent());
    columnLayout->addStretch(1);
    m_list = new PageScrollArea(column, kColumnWidth, kMargin, tr("Projects"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    // Selecting goes through a reading, so that a project m_overview doesn't hold yet can still be
    // found and opened.
    connect(m_environment.shell, &ShellModel::selectedProjectIDChanged, this, &ProjectsPage::scheduleReload);
    // Back to the list at once, with the projects read last: the keyboard of the workspace goes
    // to the project's card while the reading goes on.
    connect(m_environment.shell, &ShellModel::selectedProjectIDChanged, this, [this] {
        // Only a cleared selection is handled here; a newly selected project waits for the reload
        // queued above.
        if (m_workspace && !m_environment.shell->selectedProjectID())
            showListOrWorkspace();
    });
    // A memory that opens late (another program held it locked) or was restored, or a write of
    // the window done in the background: read again.
    if (m_environment.kelvo) {
        connect(m_environment.kelvo, &KelvoHub::storeChanged, this, &ProjectsPage::scheduleReload);
        connect(m_environment.kelvo, &KelvoHub::written, this, &ProjectsPage::scheduleReload);
    }
    // Nothing is listed nor counted until the projects are read, or kept from the last visit:
    // they show at once then, and the memory's once read.
    for (QWidget *state : {m_noProjects, m_opening, static_cast<QWidget *>(m_noMatch), m_grid,
                           static_cast<QWidget *>(m_rows)})
        state->hide();
    // makeHeader() filled the label with the counts for zero projects, which would pass for an
    // empty memory until the reading arrives.
    m_counts->setText(QString());
    reload();
}

// Both texts for the active count have the same source string; the second argument of tr() keeps
// them apart as two entries to translate.
QString ProjectsPage::countsText(qsizetype projects, qsizetype active)
{
    // "active" agrees with its own count in French: "1 actif", "2 actifs".
    return KelvoFormat::counted(projects, tr("%1 project"), tr("%1 projects")) + QStringLiteral(" \u00b7 ")
           + KelvoFormat::counted(active, tr("%1 active", "one project"), tr("%1 active", "several projects"));
}

QWidget *ProjectsPage::makeHeader()
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(textLabel(tr("Projects"), KelvoFont::h1(), KelvoColor::textPrimary()));
    m_counts = textLabel(countsText(0, 0), KelvoFont::body(), KelvoColor::textSecondary());
    titles->addWidget(m_counts);
    layout->addLayout(titles, 1);
    auto *create = new KelvoButton(tr("New Project"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
    create->setSymbol(u"plus"_symbol);
    connect(create, &KelvoButton::clicked, this, &ProjectsPage::openNewProjectSheet);
    layout->addWidget(create, 0, Qt::AlignTop);
    return header;
}

QWidget *ProjectsPage::makeToolbar()
{
    // Search, filters and the view switch; on a narrow window they wrap rather than squeeze
    // the search field.
    auto *toolbar = new QWidget;
    auto *layout = new FlowLayout(12, toolbar);
    m_search = new SearchField(tr("Search projects"));
    m_search->setFixedWidth(280);
    connect(m_search, &SearchField::textChanged, this, &ProjectsPage::showListing);
    layout->addWidget(m_search);
    m_status = new KelvoSelect(tr("Status"), enumOptions<ProjectFilter>());
    // Selected before the signal is connected, so that it can't run showListing() while the sort
    // select and the grid don't exist yet. The same order holds for the sort select below.
    m_status->setSelection(toRaw(ProjectFilter::all));
    m_status->setFixedWidth(120);
    connect(m_status, &KelvoSelect::selectionChanged, this, &ProjectsPage::showListing);
    layout->addWidget(m_status);
    layout->setAlignment(m_status, Qt::AlignVCenter);
    m_sort = new KelvoSelect(tr("Sort"), enumOptions<ProjectSort>());
    m_sort->setSelection(toRaw(ProjectSort::recent));
    m_sort->setFixedWidth(160);
    connect(m_sort, &KelvoSelect::selectionChanged, this, &ProjectsPage::showListing);
    layout->addWidget(m_sort);
    layout->setAlignment(m_sort, Qt::AlignVCenter);
    auto *views = new QWidget(toolbar);
    // Grid or list: one of the two at a time.
    AccessibleChoice::setGroup(views, AccessibleChoice::Group::labelled);
    views->setAccessibleName(tr("View"));
    auto *viewRow = new QHBoxLayout(views);
    viewRow->setContentsMargins(0, 0, 0, 0);
    m_gridButton = new IconButton(u"square.grid.2x2"_symbol, tr("Grid view"), {.active = m_gridView});
    connect(m_gridButton, &IconButton::clicked, this, [this] { setGridView(true); });
    viewRow->addWidget(m_gridButton);
    m_listButton = new IconButton(u"list.bullet"_symbol, tr("List view"), {.active = !m_gridView});
    connect(m_listButton, &IconButton::clicked, this, [this] { setGridView(false); });
    viewRow->addWidget(m_listButton);
    for (IconButton *view : {m_gridButton, m_listButton})
        AccessibleChoice::set(view, AccessibleChoice::Kind::radioButton);
    layout->addWidget(views);
    layout->setAlignment(views, Qt::AlignRight | Qt::AlignVCenter);
    return toolbar;
}

// Stacks five alternatives in one column: two framed empty states, the no-match state, the grid
// and the rows. Each showListing() leaves exactly one of them visible.
QWidget *ProjectsPage::makeContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);

    // The state sits inside a surface: m_noProjects is what gets shown and hidden, while
    // shownEmptyState() returns the inner m_noProjectsState. The opening state is built the same
    // way.
    m_noProjectsState = new EmptyState(
        u"folder"_symbol, tr("No projects yet"),
        tr("Run /setup in Claude Code inside a project folder, or create one here and point it at the folder."),
        tr("New Project"), [this] { openNewProjectSheet(); });
    m_noProjects = kelvoSurface(m_noProjectsState, 14, KelvoColor::surface(), 16);
    layout->addWidget(m_noProjects);
    // No project can be shown, nor made, before the memory is open.
    m_openingState = new EmptyState(u"hourglass"_symbol, tr("Opening the memory…"),
                                    tr("Another program holds the memory locked. The projects show here as soon as "
                                       "it lets go."));
    m_opening = kelvoSurface(m_openingState, 14, KelvoColor::surface(), 16);
    layout->addWidget(m_opening);

    m_noMatch = new EmptyState(u"magnifyingglass"_symbol, tr("No matching projects"), tr("Try another search or status."));
    layout->addWidget(m_noMatch);

    m_grid = new QWidget;
    m_gridLayout = new AdaptiveGridLayout(300, 16, m_grid);
    layout->addWidget(m_grid);

    m_rows = new KelvoSurface(14, KelvoColor::surface(), std::nullopt);
    m_rows->contentLayout()->setSpacing(0);
    layout->addWidget(m_rows);
    return content;
}

// Merges a burst of signals into one reading: if the selection changes and the hub reports a write
// in the same turn of the event loop, the second call finds the flag set and returns. Qt drops the
// queued call if the page is destroyed first.
void ProjectsPage::scheduleReload()
{
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before reload(), so that a change signalled during the reload queues another one
        // instead of being lost.
        m_reloadScheduled = false;
        reload();
    }, Qt::QueuedConnection);
}

void ProjectsPage::reload()
{
    KelvoHub *hub = m_environment.kelvo;
    // Without an open store there is nothing to wait for: an empty overview is shown as a finished
    // reading, and loaded() is emitted before reload() returns.
    if (!hub || !hub->store()) {
        showOverview({}, Reading::read);
        return;
    }
    // Counted before the projects are read, so that a reload ends with both.
    hub->refreshCounts();
    // The callback may first bring the overview kept from the last visit and later the one read;
    // showOverview() tells them apart by the reading.
    hub->readings()->read<ProjectsOverview>(
        this, {.read = m_options.readOverview, .unreadable = [](const QString &) { return ProjectsOverview {}; }},
        [this](const ProjectsOverview &overview, Reading reading) { showOverview(overview, reading); });
}

void ProjectsPage::showOverview(const ProjectsOverview &overview, Reading reading)
{
    // An unchanged overview leaves the cards and rows alone, so they keep the keyboard and their
    // place. m_shown is needed for the first call: an empty overview equals the initial
    // m_overview, and without the flag its counts would never be written.
    if (!m_shown || overview != m_overview) {
        m_shown = true;
        m_overview = overview;
        // Inactive and archived projects count in the total only: statuses active, archived,
        // active give 3 projects and 2 active.
        const auto active = std::count_if(m_overview.projects.cbegin(), m_overview.projects.cend(),
                                          [](const KelvoProject &project) { return project.status == QLatin1String("active"); });
        m_counts->setText(countsText(m_overview.projects.size(), active));
        rebuildItems();
        showListing();
    } else if (m_overview.projects.isEmpty()) {
        // Whether the memory is still opening decides which empty state shows.
        showListing();
    }
    ShellModel *shell = m_environment.shell;
    // Without a selection no id compares equal to the empty optional, so the search ends at
    // cend().
    const auto selected = std::find_if(m_overview.projects.cbegin(), m_overview.projects.cend(),
                                       [&](const KelvoProject &project) { return project.id == shell->selectedProjectID(); });
    // A project selected since the last visit is not among the kept projects: the list and the
    // top bar stay as they are until the memory has been read.
    if (reading == Reading::kept && shell->selectedProjectID() && selected == m_overview.projects.cend())
        return;
    // Reached with a missing project only after a real reading, so the name is cleared when the
    // selected project is truly not in the memory.
    if (shell->selectedProjectID())
        shell->setSelectedProjectName(selected == m_overview.projects.cend() ? std::nullopt : std::optional(selected->name));
    showListOrWorkspace();
    // A kept overview is provisional, so whoever waits for loaded() hears only of the reading that
    // follows it.
    if (reading != Reading::kept)
        emit loaded();
}

// A project without an entry gets default-constructed statistics.
KelvoStore::ProjectStats ProjectsPage::statsOf(const QString &id) const
{
    return m_overview.stats.value(id);
}

// Makes a card and a row for each project, so that search, sort and view switch only rearrange
// existing widgets. The new items are hidden and in no layout: showListing() has to follow. The
// old ones are deleted at once, which is why the lists of listed items, pointing to the same
// widgets, are cleared with them.
void ProjectsPage::rebuildItems()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    qDeleteAll(m_rowsById);
    m_rowsById.clear();
    m_listedCards.clear();
    m_listedRows.clear();
    for (const KelvoProject &project : std::as_const(m_overview.projects)) {
        auto *card = new ProjectCard(project, statsOf(project.id), m_grid);
        card->hide();
        // The project is captured by copy, so the click doesn't depend on m_overview, which a
        // later reading replaces.
        connect(card, &ProjectCard::clicked, this, [this, project] { openProject(project); });
        m_cards.insert(project.id, card);
        auto *row = new ProjectRow(project, statsOf(project.id), m_rows);
        row->hide();
        connect(row, &ProjectRow::clicked, this, [this, project] { openProject(project); });
        m_rowsById.insert(project.id, row);
    }
}

// Brings the visible items in line with m_overview, the search, both selects and the view. It
// starts from nothing each time: layouts emptied, items hidden, then the matching ones added in
// order.
void ProjectsPage::showListing()
{
    // A selection that is no known raw value falls back to all projects, most recent first.
    const QList<KelvoProject> listed =
        ProjectListing::apply(m_overview.projects, m_search->text(),
                              fromRaw<ProjectFilter>(m_status->selection().toString()).value_or(ProjectFilter::all),
                              fromRaw<ProjectSort>(m_sort->selection().toString()).value_or(ProjectSort::recent),
                              InterfaceLanguage::locale());
    // takeAt() hands over the layout item, which must be deleted here; the card it held stays a
    // child of m_grid and is reused.
    while (m_gridLayout->count() > 0)
        delete m_gridLayout->takeAt(0);
    while (m_rows->contentLayout()->count() > 0)
        delete m_rows->contentLayout()->takeAt(0);
    // Taking an item out of a layout doesn't hide it, so one that no longer matches would stay on
    // screen at its old place.
    for (ProjectCard *card : std::as_const(m_cards))
        card->hide();
    for (ProjectRow *row : std::as_const(m_rowsById))
        row->hide();
    m_listedCards.clear();
    m_listedRows.clear();

    // An empty memory takes precedence over an empty result: with 0 projects and a search typed,
    // the page says there are none yet; with 5 projects and 0 listed, it says that none match.
    const bool none = m_overview.projects.isEmpty();
    const bool noMatch = !none && listed.isEmpty();
    const bool opening = m_environment.kelvo && m_environment.kelvo->isOpening();
    m_opening->setVisible(none && opening);
    m_noProjects->setVisible(none && !opening);
    m_noMatch->setVisible(noMatch);
    m_grid->setVisible(!none && !noMatch && m_gridView);
    m_rows->setVisible(!none && !noMatch && !m_gridView);
    if (none || noMatch)
        return;
    for (const KelvoProject &project : listed) {
        if (m_gridView) {
            // The lookup relies on rebuildItems() having run for the current m_overview, so that
            // each listed id has its card and its row.
            ProjectCard *card = m_cards.value(project.id);
            m_gridLayout->addWidget(card);
            card->show();
            m_listedCards.append(card);
        } else {
            ProjectRow *row = m_rowsById.value(project.id);
            // The list is still empty for the first row, so three rows get no divider, a divider,
            // a divider.
            row->setDividerAbove(!m_listedRows.isEmpty());
            m_rows->contentLayout()->addWidget(row);
            row->show();
            m_listedRows.append(row);
        }
    }
}

// Brings the page in line with the shell's selection, as far as m_overview knows the project. No
// selection and a selected project that isn't loaded both lead to the list.
void ProjectsPage::showListOrWorkspace()
{
    const std::optional<QString> &selected = m_environment.shell->selectedProjectID();
    const KelvoProject *project = nullptr;
    if (selected) {
        for (const KelvoProject &candidate : std::as_const(m_overview.projects)) {
            if (candidate.id == *selected) {
                project = &candidate;
                break;
            }
        }
    }
    if (!project) {
        std::optional<QString> cameFrom;
        if (m_workspace) {
            // Asked before the workspace is hidden, as hiding a widget takes the keyboard from it.
            // The id is copied because the workspace is let go before it is used.
            if (TabOrder::keyboardWithin(m_workspace))
                cameFrom = m_workspace->project().id;
            m_workspace->hide();
            // Deferred, since this may run inside a call that came from the workspace itself. The
            // pointer is cleared right away so that workspace() is null while the list shows.
            m_workspace->deleteLater();
            m_workspace = nullptr;
        }
        // The list must show before landOnProject(), as a widget within a hidden parent can't take
        // the keyboard.
        m_list->show();
        if (cameFrom)
            landOnProject(*cameFrom);
        return;
    }
    // The same project after a reload: the open workspace gets the fresh data and stays, rather
    // than being built anew under the user.
    if (m_workspace && m_workspace->project().id == project->id) {
        m_workspace->setProject(*project);
        return;
    }
    // Going straight from one project to another replaces the workspace without showing the list
    // in between.
    if (m_workspace) {
        m_workspace->hide();
        m_workspace->deleteLater();
    }
    m_workspace = new ProjectWorkspace({m_environment.kelvo, m_environment.shell, m_options.buildContext}, *project, this);
    layout()->addWidget(m_workspace);
    m_list->hide();
    m_workspace->show();
}

// The card or row of the project the user came back from, when the list shows it.
void ProjectsPage::landOnProject(const QString &id)
{
    QWidget *item = m_gridView ? static_cast<QWidget *>(m_cards.value(id)) : m_rowsById.value(id);
    // An id without an item gives null, and an item left out by the search or filter was hidden by
    // showListing(); the keyboard is then not moved.
    if (item && !item->isHidden())
        TabOrder::giveKeyboard(item);
}

// Changes only the shell's selection. The workspace appears when the selection signal has led to a
// reload.
void ProjectsPage::openProject(const KelvoProject &project)
{
    m_environment.shell->showProject(project);
}

void ProjectsPage::setGridView(bool grid)
{
    m_environment.preferences->setValue(gridViewKey, grid);
    // Set before showListing(), which reads it to decide which items to lay out.
    m_gridView = grid;
    m_gridButton->setActive(grid);
    m_listButton->setActive(!grid);
    showListing();
}

void ProjectsPage::openNewProjectSheet()
{
    // One sheet at a time. m_sheet is a QPointer and the sheet deletes itself on closing, so the
    // pointer becomes null again and the next call can open a new one.
    if (m_sheet)
        return;
    m_sheet = new NewProjectSheet(m_environment.kelvo, m_options.chooseFolder,
                                  [this](const KelvoProject &project) {
                                      // The reading is started before the selection moves. Until
                                      // it brings the new project, showOverview() leaves the list
                                      // as it is when handed a kept overview.
                                      reload();
                                      m_environment.shell->showProject(project);
                                  },
                                  this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

// Empty while the rows show: showListing() clears both lists and fills only that of the current
// view.
QList<ProjectCard *> ProjectsPage::listedCards() const
{
    return m_listedCards;
}

QList<ProjectRow *> ProjectsPage::listedRows() const
{
    return m_listedRows;
}

// Asks isHidden() rather than isVisible(), so the answer also holds while the page itself isn't on
// screen.
EmptyState *ProjectsPage::shownEmptyState() const
{
    if (!m_noProjects->isHidden())
        return m_noProjectsState;
    if (!m_opening->isHidden())
        return m_openingState;
    if (!m_noMatch->isHidden())
        return m_noMatch;
    return nullptr;
}

QWidget *ProjectsPage::listView() const
{
    return m_list;
}
