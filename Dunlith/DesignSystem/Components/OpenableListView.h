#pragma once

#include <QListView>

// A list whose rows open something: a click on a row, Return, Enter or Space on the row the
// keyboard is on, or the toggle action that assistive technology offers on a row each emit
// opened() once. Tab reaches the list and puts the keyboard on its first row that opens; the
// arrows move it from row to row, passing over rows the model does not enable (headings),
// which never open. A click opens a row without taking the keyboard from where it was. No row
// is ever left selected: what is open is the owner's to draw.
class OpenableListView : public QListView
{
    Q_OBJECT

public:
    explicit OpenableListView(QWidget *parent = nullptr);

    void setSelectionModel(QItemSelectionModel *selectionModel) override;

signals:
    void opened(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    // Neither the mouse nor the keys select a row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void open(const QModelIndex &index);
    void openSelected(const QItemSelection &selected);
    QModelIndex firstOpenableRow() const;
};
