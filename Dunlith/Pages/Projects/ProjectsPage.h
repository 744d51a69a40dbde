#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KeptReadings.h"
#include "Pages/Projects/FolderChooser.h"
#include "Pages/Projects/NewProjectSheet.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Projects/ProjectFilter.h"
#include "Projects/ProjectsOverview.h"
#include "Projects/ProjectSort.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Views/PaletteCommands.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AdaptiveGridLayout;
class EmptyState;
class IconButton;
class KelvoLabel;
class KelvoSelect;
class KelvoSurface;
class PageScrollArea;
class ProjectCard;
class ProjectRow;
class SearchField;

// What the projects page asks of the desktop, replaceable in tests.
struct ProjectsPageOptions
{
    FolderChooser chooseFolder = &chooseFolderWithDialog;
    PaletteCommands::ContextBuilder buildContext = &PaletteCommands::contextFromStore;
    // Reads the list's projects and statistics, on the memory reader's thread.
    std::function<ProjectsOverview(const KelvoStore &)> readOverview = &ProjectsOverview::read;
};

// The Projects page: every project of the memory as cards or rows, with a search, a status
// filter and three sort orders, and the new-project sheet. While the navigation model's
// selected project is one the page has loaded, the page shows that project's workspace in
// place of the list. Reads the memory hub and the navigation model of the environment: the
// projects off the window's thread, showing the list of the last visit until they arrive.
class ProjectsPage : public QWidget
{
    Q_OBJECT
public:
    static inline const QString gridViewKey = QStringLiteral("projectsGridView");

    explicit ProjectsPage(const AppEnvironment &environment, ProjectsPageOptions options = {},
                          QWidget *parent = nullptr);

    // "4 projects · 2 active".
    static QString countsText(qsizetype projects, qsizetype active);

    // Reads the projects and their statistics again when the memory changed since they were
    // last read, recounts the hub, keeps the top bar's project name in step and shows the
    // list or the workspace. What was read last shows meanwhile; loaded() once read.
    void reload();
    void openNewProjectSheet();

    const QList<KelvoProject> &projects() const { return m_overview.projects; }
    bool isGridView() const { return m_gridView; }
    void setGridView(bool grid);

    KelvoLabel *countsLabel() const { return m_counts; }
    SearchField *searchField() const { return m_search; }
    KelvoSelect *statusSelect() const { return m_status; }
    KelvoSelect *sortSelect() const { return m_sort; }
    IconButton *gridButton() const { return m_gridButton; }
    IconButton *listButton() const { return m_listButton; }
    // The cards and rows listed now, in order (the grid's or the list's, whichever shows).
    QList<ProjectCard *> listedCards() const;
    QList<ProjectRow *> listedRows() const;
    // The empty state shown now, or null.
    EmptyState *shownEmptyState() const;
    QWidget *listView() const;
    // Null while the list shows.
    ProjectWorkspace *workspace() const { return m_workspace; }
    NewProjectSheet *newProjectSheet() const { return m_sheet; }

signals:
    // A reload has read the memory (or found it unchanged) and shows what it holds.
    void loaded();

private:
    QWidget *makeHeader();
    QWidget *makeToolbar();
    QWidget *makeContent();
    void scheduleReload();
    void showOverview(const ProjectsOverview &overview, Reading reading);
    void rebuildItems();
    void showListing();
    void showListOrWorkspace();
    void openProject(const KelvoProject &project);
    void landOnProject(const QString &id);
    KelvoStore::ProjectStats statsOf(const QString &id) const;

    AppEnvironment m_environment;
    ProjectsPageOptions m_options;
    ProjectsOverview m_overview;
    // Whether an overview has been shown yet.
    bool m_shown = false;
    bool m_gridView = true;
    bool m_reloadScheduled = false;

    PageScrollArea *m_list = nullptr;
    KelvoLabel *m_counts = nullptr;
    SearchField *m_search = nullptr;
    KelvoSelect *m_status = nullptr;
    KelvoSelect *m_sort = nullptr;
    IconButton *m_gridButton = nullptr;
    IconButton *m_listButton = nullptr;
    QWidget *m_noProjects = nullptr;
    EmptyState *m_noProjectsState = nullptr;
    QWidget *m_opening = nullptr;
    EmptyState *m_openingState = nullptr;
    EmptyState *m_noMatch = nullptr;
    QWidget *m_grid = nullptr;
    AdaptiveGridLayout *m_gridLayout = nullptr;
    KelvoSurface *m_rows = nullptr;
    QHash<QString, ProjectCard *> m_cards;
    QHash<QString, ProjectRow *> m_rowsById;
    QList<ProjectCard *> m_listedCards;
    QList<ProjectRow *> m_listedRows;
    QPointer<ProjectWorkspace> m_workspace;
    QPointer<NewProjectSheet> m_sheet;
};
