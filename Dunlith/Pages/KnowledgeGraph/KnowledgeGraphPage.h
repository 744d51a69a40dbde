#pragma once

#include "KnowledgeGraph/GraphSearch.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingProcess.h"

#include <QProcessEnvironment>
#include <QWidget>

#include <functional>

#include <sys/types.h>

class EmptyState;
class GraphBridge;
class GraphDetailPanel;
class GraphLegend;
class GraphTypeToggle;
class IconButton;
class KelvoButton;
class KelvoHub;
class KelvoSelect;
class KnowledgeGraphModel;
class SearchField;
class ShellModel;

// The Knowledge Graph page: a toolbar (scope, search, type toggles, focus, reset,
// reorganise), the graph drawn by the web page with its empty state and legend, and the
// detail panel of the selected node, and a loading state until the graph is drawn. Loads
// whenever it is shown; shown again, it starts again from its first state, so that the
// shell can keep it for the whole run. When the drawing ends by itself, the graph area says
// so and offers to draw again.
class KnowledgeGraphPage : public QWidget
{
    Q_OBJECT
public:
    // Makes the widget that draws the graph for a bridge; the drawing unless a test gives
    // another. An empty factory where no graph can be drawn at all: the graph area then
    // says why.
    using GraphAreaFactory = std::function<QWidget *(GraphBridge &bridge, QWidget *parent)>;
    // The graph drawn by the drawing process, or no factory for a user and environment in
    // which its web engine would refuse to start (root with the engine's sandbox on).
    static GraphAreaFactory drawing(uid_t user, const QProcessEnvironment &environment);

    KnowledgeGraphPage(KelvoHub &hub, ShellModel &shell, QWidget *parent = nullptr);
    KnowledgeGraphPage(KelvoHub &hub, ShellModel &shell, GraphAreaFactory graphArea, QWidget *parent = nullptr);
    ~KnowledgeGraphPage() override;

    KnowledgeGraphModel &model() const { return *m_model; }
    GraphBridge &bridge() const { return *m_bridge; }
    KelvoSelect *scopeSelect() const { return m_scope; }
    SearchField *searchField() const { return m_search; }
    const QList<GraphTypeToggle *> &typeToggles() const { return m_toggles; }
    KelvoButton *focusButton() const { return m_focus; }
    IconButton *resetButton() const { return m_reset; }
    IconButton *reorganizeButton() const { return m_reorganize; }
    EmptyState *emptyState() const { return m_empty; }
    // What covers the graph area until the graph is drawn.
    QWidget *loadingCover() const { return m_loading; }
    GraphLegend *legend() const { return m_legend; }
    KelvoButton *legendButton() const { return m_legendButton; }
    GraphDetailPanel *detailPanel() const { return m_panel; }
    // Why the graph area shows no graph; null while it has one.
    EmptyState *noGraphNotice() const { return m_noGraph; }
    // What the graph area says once the drawing ended by itself, with its way to draw again;
    // null while it draws.
    EmptyState *stoppedNotice() const { return m_stopped; }
    // The widget that draws the graph, once the page has been shown; null before, and
    // where no graph can be drawn.
    QWidget *graphWidget() const { return m_graph; }
    // What the search field says of the matches: "3 of 40" while the selection is one of
    // them, "40 matches" otherwise, "No match".
    static QString matchesText(const GraphSearch::Result &matches, const std::optional<QString> &selected);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeToolbar();
    QWidget *makeGraphArea(const GraphAreaFactory &graphArea);
    void wireModel();
    void refreshProjects();
    void showScope();
    void refreshToggles();
    void refreshFocusButton();
    void refreshGraphCover();
    void refreshLegend();
    void refreshMatches();
    void refreshPanel();
    void placeOverlays();
    bool hasGraph() const { return bool(m_makeGraph); }
    void makeGraphAfterThisPicture();
    void makeGraph();
    void showStopped(GraphDrawingProcess::End end);
    void clearStopped();
    void drawAgain();

    KelvoHub &m_hub;
    ShellModel &m_shell;
    GraphBridge *m_bridge;
    KnowledgeGraphModel *m_model;
    bool m_appeared = false;
    KelvoSelect *m_scope = nullptr;
    SearchField *m_search = nullptr;
    QList<GraphTypeToggle *> m_toggles;
    KelvoButton *m_focus = nullptr;
    IconButton *m_reset = nullptr;
    IconButton *m_reorganize = nullptr;
    QWidget *m_graphArea = nullptr;
    GraphAreaFactory m_makeGraph;
    bool m_graphPending = false;
    QWidget *m_graph = nullptr;
    EmptyState *m_empty = nullptr;
    EmptyState *m_noGraph = nullptr;
    EmptyState *m_stopped = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_legendColumn = nullptr;
    GraphLegend *m_legend = nullptr;
    KelvoButton *m_legendButton = nullptr;
    QWidget *m_panelDivider = nullptr;
    GraphDetailPanel *m_panel = nullptr;
};
