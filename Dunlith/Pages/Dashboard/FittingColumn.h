#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

// A column of rows that shows, from the first, only the rows its height holds whole; the
// others wait hidden until it grows. For the lists of the dashboard's cells, whose height
// is fixed: a row cut in half at the cell's edge reads as a fault.
class FittingColumn : public QWidget
{
public:
    explicit FittingColumn(int spacing, QWidget *parent = nullptr);

    void addRow(QWidget *row);
    const QList<QWidget *> &rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRows();
    int rowHeight(const QWidget *row) const;

    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
};
