#include "Pages/Projects/WorkspaceBlocks.h"

#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Projects/NodeListView.h"
#include "Pages/Projects/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace WorkspaceBlocks {

KelvoLabel *muted(const QString &text)
{
    return wrappedLabel(text, KelvoFont::bodySmall(), KelvoColor::textTertiary());
}

QWidget *section(const QString &title, const QString &symbol, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(new SymbolView(symbol, 11, SymbolImage::Weight::Medium, KelvoColor::textTertiary()));
    KelvoLabel *text = textLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary());
    text->setUppercase(true);
    label->addWidget(text, 1);
    layout->addLayout(label);
    layout->addWidget(content);
    layout->addStretch(1);
    return kelvoSurface(box, 14, KelvoColor::surface(), 16);
}

QWidget *column(const QList<QWidget *> &widgets, int spacing)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return box;
}

QWidget *nodeList(const QList<KelvoNode> &nodes, const QString &empty)
{
    if (nodes.isEmpty())
        return muted(empty);
    return new NodeListView(nodes);
}

QWidget *compactNodes(const QList<KelvoNode> &nodes, const QString &empty)
{
    if (nodes.isEmpty())
        return muted(empty);
    QList<QWidget *> rows;
    for (const KelvoNode &node : nodes.mid(0, 5)) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        KelvoLabel *title = textLabel(node.title, KelvoFont::bodySmall(), KelvoColor::textPrimary());
        title->setMinimumWidth(0);
        layout->addWidget(title, 1);
        layout->addSpacing(8);
        layout->addWidget(new ReliabilityBadge(node.reliability));
        rows.append(row);
    }
    return column(rows, 8);
}

} // namespace WorkspaceBlocks
