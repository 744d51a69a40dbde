#pragma once

#include <QListView>

// The palette's list of results. The keyboard stays in the search field while the list shows
// the highlighted row, so the list does not say a change of its highlight as a move of the
// keyboard: under a key, the highlight goes to the first row of results that the memories found
// a moment later have already replaced when a screen reader reads it, and the reader would stop
// following the field. The palette says the row the user moves to with the arrows itself.
class PaletteList : public QListView
{
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};
