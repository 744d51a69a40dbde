#pragma once

#include "KelvoCore/KelvoNode.h"

#include <QList>
#include <QString>

class KelvoLabel;
class QWidget;

// The pieces the workspace's tabs are built from.
namespace WorkspaceBlocks {

// A wrapped text in bodySmall and textTertiary: what an empty list shows.
KelvoLabel *muted(const QString &text);
// A card of the overview: the title in capitals with its symbol above the content.
QWidget *section(const QString &title, const QString &symbol, QWidget *content);
// The memories' cards in a list that the page scrolls (NodeListView), or the muted text when
// there are none.
QWidget *nodeList(const QList<KelvoNode> &nodes, const QString &empty);
// The first five memories as title and reliability rows, or the muted text.
QWidget *compactNodes(const QList<KelvoNode> &nodes, const QString &empty);
// A column of widgets with `spacing` between them.
QWidget *column(const QList<QWidget *> &widgets, int spacing);

} // namespace WorkspaceBlocks
