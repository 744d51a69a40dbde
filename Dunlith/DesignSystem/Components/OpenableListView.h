#pragma once

#include <QListView>

// A list whose rows open something: a click on a row, Return, Enter or Space on the row the
// keyboard is on, or the toggle action that assistive technology offers on a row each emit
// opened() once. Tab reaches the list and puts the keyboard on its first row that opens; the
// arrows move it from row to row, passing over rows the model does not enable (headings),
// which never open. A click opens a row without taking the keyboard from where it was. No row
// is ever left selected: what is open is the owner's to draw.
// Qt's accessible row says it has the focus whenever it is its list's current row, also while the
// keyboard is elsewhere, and a screen reader would meet two things with the focus. So the list
// has a current row only while it has the keyboard: meanwhile the row (where the keyboard left,
// or what a click or the owner made current) is kept aside, and made current again as the
// keyboard comes back.
class OpenableListView : public QListView
{
    Q_OBJECT

public:
    explicit OpenableListView(QWidget *parent = nullptr);

    void setSelectionModel(QItemSelectionModel *selectionModel) override;
    // The row the keyboard is on, or goes back to when it comes to the list.
    QModelIndex keyboardRow() const;

signals:
    void opened(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Neither the mouse nor the keys select a row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void open(const QModelIndex &index);
    void openSelected(const QItemSelection &selected);
    QModelIndex firstOpenableRow() const;
    void setAsideCurrentRow();

    QPersistentModelIndex m_rowAside;
};
