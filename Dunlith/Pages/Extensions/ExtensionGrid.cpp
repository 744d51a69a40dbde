#include "Pages/Extensions/ExtensionGrid.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Extensions/ExtensionListModel.h"
#include "Pages/Extensions/ExtensionCardDelegate.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

ExtensionGrid::ExtensionGrid(QWidget *parent)
    : OpenableListView(parent)
    , m_delegate(new ExtensionCardDelegate(this))
{
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The cards draw their own 8 of the 16 between them; the rest of the margin is here.
    const int edge = margin - spacing / 2;
    setViewportMargins(edge, edge, edge, edge);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(this, &OpenableListView::opened, this, [this](const QModelIndex &index) {
        emit cardClicked(index.data(ExtensionListModel::IdRole).toString());
    });
    KelvoPainting::followAppearance(viewport());
}

void ExtensionGrid::setSelectedId(const std::optional<QString> &id)
{
    m_delegate->setSelectedId(id);
    viewport()->update();
}

int ExtensionGrid::columns(int width)
{
    return std::max(1, width / (leastColumnWidth + spacing));
}

void ExtensionGrid::resizeEvent(QResizeEvent *event)
{
    OpenableListView::resizeEvent(event);
    updateGrid();
}

void ExtensionGrid::updateGrid()
{
    // A wrapping list keeps room for its scroll bar even while the bar is hidden; cells as
    // wide as the whole viewport would then leave one column too few.
    int width = viewport()->width();
    if (!verticalScrollBar()->isVisible() && !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, this))
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The list starts a new row when a cell would end exactly at the edge: one pixel spare.
    const int cell = (width - 1) / columns(width);
    const QSize grid(cell, ExtensionCardDelegate::cardHeight() + spacing);
    // The delegate draws into the item's rectangle: make it the whole cell.
    setSpacing(0);
    if (gridSize() != grid)
        setGridSize(grid);
}
