#pragma once

#include <QWidget>

class QGridLayout;

// Cells in as many columns as fit at a least width each (at least one), filled row by row,
// cells stretched to their column and aligned to the top of their row.
class AdaptiveGrid : public QWidget
{
    Q_OBJECT

public:
    AdaptiveGrid(int minimumColumnWidth, int spacing, QWidget *parent = nullptr);

    void addCell(QWidget *cell);
    int columnCount() const { return m_columns; }
    // The columns that fit a width.
    int columnsFor(int width) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int columns);

    int m_minimumColumnWidth;
    int m_spacing;
    int m_columns = 0;
    QGridLayout *m_grid;
    QList<QWidget *> m_cells;
};
