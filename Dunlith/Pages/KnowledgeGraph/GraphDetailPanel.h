#pragma once

#include "KelvoCore/KelvoNode.h"
#include "KnowledgeGraph/GraphNodeDetails.h"
#include "KnowledgeGraph/GraphPayload.h"
#include "Platform/LatestOnly.h"

#include <QScrollArea>

#include <functional>
#include <optional>

class KelvoButton;
class KelvoHub;
class KelvoLabel;
class QAbstractButton;
class QVBoxLayout;

// The column that describes the selected node of the graph: its type and label, what stands
// behind it in the memory as stored now (reliability, text, facts) and its relations in the
// graph, each of which selects that neighbour. Looks the memory up afresh each time it is
// shown, through the reader, away from the window's thread; never writes.
class GraphDetailPanel : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 320;
    static constexpr int maximumRelationRows = 40;

    explicit GraphDetailPanel(KelvoHub &hub, QWidget *parent = nullptr);

    // Shows the node once the store is read again (shown() follows). Of nodes asked for while
    // a read is under way only the last one is read and shown.
    void showNode(const GraphNode &node, const GraphPayload &payload);

    // What the panel shows, for its tests.
    QString typeTitle() const;
    QString relationsHeading() const;
    // (label, value) of each fact row, in order.
    QList<std::pair<QString, QString>> facts() const;
    // The relation rows' buttons, in order.
    QList<QAbstractButton *> relationRows() const;
    bool showsReliability() const;
    // The memory's text as the panel shows it: the beginning of a long one.
    QString shownBody() const;
    // The way to the whole of a memory shown cut; null otherwise.
    KelvoButton *wholeMemoryButton() const { return m_wholeMemory; }

signals:
    void neighborChosen(const QString &id);
    // The memory shown cut is wanted whole, in the Memory page's editor.
    void wholeMemoryRequested(const QString &id);
    void closeRequested();
    // The node last asked for is shown.
    void shown();

private:
    void build(const GraphNode &node, const GraphPayload &payload, const GraphNodeDetails &details);
    void addHeader(const GraphNode &node, const QString &typeTitle);
    void addBody(const KelvoNode &memory);
    void addFacts(const QList<std::pair<QString, QString>> &facts);
    void addRelations(const GraphNode &node, const GraphPayload &payload);

    KelvoHub &m_hub;
    LatestOnly<GraphNodeDetails> m_reading {this};
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QString m_typeTitle;
    QString m_relationsHeading;
    QList<std::pair<QString, QString>> m_facts;
    QList<QAbstractButton *> m_relationRows;
    bool m_showsReliability = false;
    QString m_shownBody;
    KelvoButton *m_wholeMemory = nullptr;
};
