#pragma once

#include <QListView>

// A list whose rows are read, not acted on (a history of what happened): Tab reaches it, the
// arrows move the keyboard from row to row, its delegate shows the row the keyboard is on and
// a screen reader says that row. Nothing selects a row, and assistive technology reads each
// row (its accessible text, else its display text, and its accessible description) as a list
// item that offers nothing to do: Qt's own rows would offer a toggle that selects, which here
// would do nothing.
class ReadingListView : public QListView
{
    Q_OBJECT
public:
    explicit ReadingListView(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
