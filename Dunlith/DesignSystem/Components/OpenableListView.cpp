#include "DesignSystem/Components/OpenableListView.h"

#include "DesignSystem/Components/CurrentRowAnnouncement.h"

#include <QFocusEvent>
#include <QKeyEvent>

OpenableListView::OpenableListView(QWidget *parent)
    : QListView(parent)
{
    // Assistive technology offers a row's toggle action, which selects it: selecting opens the
    // row, as a click does, and the selection is left empty again.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab brings the keyboard to the rows; a click opens one without taking the keyboard from
    // where it was, so the ring of the current row shows only where the keyboard is.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QListView::clicked, this, &OpenableListView::open);
}

void OpenableListView::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QListView::setSelectionModel(selectionModel);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, &OpenableListView::openSelected);
}

QItemSelectionModel::SelectionFlags OpenableListView::selectionCommand(const QModelIndex &, const QEvent *) const
{
    return QItemSelectionModel::NoUpdate;
}

void OpenableListView::open(const QModelIndex &index)
{
    if (index.isValid() && (index.flags() & Qt::ItemIsEnabled))
        emit opened(index);
}

void OpenableListView::openSelected(const QItemSelection &selected)
{
    const QModelIndexList rows = selected.indexes();
    if (rows.isEmpty())
        return;
    const QModelIndex row = rows.first();
    selectionModel()->clearSelection();
    // The keyboard goes on from the row opened, as after a click.
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    open(row);
}

void OpenableListView::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (opens && currentIndex().isValid()) {
        open(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

QModelIndex OpenableListView::keyboardRow() const
{
    return hasFocus() || !m_rowAside.isValid() ? currentIndex() : QModelIndex(m_rowAside);
}

void OpenableListView::focusInEvent(QFocusEvent *event)
{
    if (!currentIndex().isValid() && m_rowAside.isValid())
        selectionModel()->setCurrentIndex(m_rowAside, QItemSelectionModel::NoUpdate);
    m_rowAside = QPersistentModelIndex();
    // A list made anew (its rows read again) has no current row: the keyboard starts on the
    // first row that opens, never on a heading.
    if (!currentIndex().isValid() || !(currentIndex().flags() & Qt::ItemIsEnabled)) {
        if (const QModelIndex first = firstOpenableRow(); first.isValid())
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    QListView::focusInEvent(event);
    CurrentRowAnnouncement::afterFocusIn(this);
}

void OpenableListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    setAsideCurrentRow();
}

void OpenableListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // Made current while the keyboard is elsewhere (a click, the owner): aside once the change
    // is through, so that those told of it meanwhile read it whole.
    if (current.isValid() && !hasFocus())
        QMetaObject::invokeMethod(this, &OpenableListView::setAsideCurrentRow, Qt::QueuedConnection);
}

void OpenableListView::setAsideCurrentRow()
{
    if (hasFocus() || !selectionModel() || !currentIndex().isValid())
        return;
    m_rowAside = currentIndex();
    selectionModel()->clearCurrentIndex();
}

QModelIndex OpenableListView::firstOpenableRow() const
{
    if (!model())
        return {};
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        if (index.flags() & Qt::ItemIsEnabled)
            return index;
    }
    return {};
}
