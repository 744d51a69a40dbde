#include "Shell/Views/PaletteList.h"

// QListView's own part of these is only to tell assistive technologies of the change.
void PaletteList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
}

void PaletteList::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
}
