#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KnowledgeGraph/GraphPayload.h"
#include "KnowledgeGraph/GraphSearch.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <optional>

class GraphBridge;
class KelvoHub;
class KelvoStore;

// The state of the knowledge graph page: what it shows (payload, projects, scope, search,
// hidden types, selection, focus, legend, loading) and what each change sends to the graph
// page through the bridge. Reads the memory through the hub's reader, off the window's
// thread, where the graph and its JSON are built too; writes nothing. Each change signal
// fires only on a real change.
class KnowledgeGraphModel : public QObject
{
    Q_OBJECT

public:
    KnowledgeGraphModel(KelvoHub &hub, GraphBridge &bridge, QObject *parent = nullptr);

    const GraphPayload &payload() const { return m_payload; }
    const QList<KelvoProject> &projects() const { return m_projects; }
    const std::optional<QString> &scope() const { return m_scope; }
    const QString &query() const { return m_query; }
    const QSet<GraphNodeType> &hidden() const { return m_hidden; }
    const std::optional<QString> &selectedID() const { return m_selectedID; }
    // The first node of the payload with the selected id; none when it is not in the graph.
    std::optional<GraphNode> selected() const;
    bool isFocused() const { return m_focused; }
    // On until the graph page reports it has drawn, or a reload yields no node; never back on.
    bool isLoading() const { return m_loading; }
    bool isLegendShown() const { return m_showLegend; }
    // Nothing selected and focus off.
    bool canToggleFocus() const { return m_focused || m_selectedID.has_value(); }
    // Nodes per type in the payload; a type without nodes has no entry.
    QHash<GraphNodeType, int> typeCounts() const;

    // The page appeared: follow the bridge, take the scope the projects page selected, load.
    void appear(const std::optional<QString> &selectedProjectID);
    // The page is shown again: everything starts as on its first appearance (all projects
    // or the selected one, no search, nothing hidden or selected, focus and legend off,
    // loading), the graph page's view included, then it loads.
    void appearAgain(const std::optional<QString> &selectedProjectID);
    // The page is no longer shown: a load still running is not applied.
    void leave();
    // Rebuilds the graph from the store and sends it when it is built; does nothing
    // without a store. A later reload, or leave(), drops a build that has not landed yet.
    void reload();

    // Turns focus off and reloads when the scope changes.
    void setScope(const std::optional<QString> &projectId);
    void setQuery(const QString &query);
    void toggleType(GraphNodeType type);
    void toggleFocus();
    void toggleLegend();
    void resetView();
    void reorganize();
    // A relation row of the detail panel: select the neighbour here and in the graph.
    void selectNeighbor(const QString &id);
    // The detail panel's close button.
    void closeDetails();
    // Return in the search: selects the next match among the nodes shown, here and in the
    // graph, which flies to it: the best one first, then each in turn, back to the best after
    // the last (a single match is flown to again).
    void chooseNextMatch();
    // The nodes shown that the search text matches, best first.
    GraphSearch::Result matches() const;

signals:
    void payloadChanged();
    void projectsChanged();
    void scopeChanged();
    void queryChanged();
    void hiddenChanged();
    void selectionChanged();
    void focusedChanged();
    void loadingChanged();
    void legendShownChanged();
    // A reload has been applied.
    void loaded();

private:
    struct Build
    {
        QList<KelvoProject> projects;
        GraphPayload payload;
        QByteArray json;
    };
    static Build build(const KelvoStore &store, const std::optional<QString> &scope);
    void apply(Build build);
    void setSelectedID(const std::optional<QString> &id);
    void selectInGraph(const QString &id);
    void setFocused(bool focused);
    void setLoadingOff();

    KelvoHub &m_hub;
    GraphBridge &m_bridge;
    GraphPayload m_payload;
    QList<KelvoProject> m_projects;
    std::optional<QString> m_scope;
    QString m_query;
    QSet<GraphNodeType> m_hidden;
    std::optional<QString> m_selectedID;
    bool m_focused = false;
    // The node whose branch the focus shows.
    std::optional<QString> m_focusID;
    bool m_loading = true;
    bool m_showLegend = false;
    // Counts reloads asked for; a build applies only while it is the last one.
    quint64 m_loads = 0;
};
