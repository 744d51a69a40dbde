#include "Pages/Dashboard/FittingColumn.h"

#include <QVBoxLayout>

FittingColumn::FittingColumn(int spacing, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_layout->addStretch(1);
    // It takes the height its cell gives and never asks for more.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
}

void FittingColumn::addRow(QWidget *row)
{
    m_layout->insertWidget(int(m_rows.size()), row);
    m_rows.append(row);
    fitRows();
}

void FittingColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitRows();
}

void FittingColumn::fitRows()
{
    int bottom = 0;
    bool fits = true;
    for (QWidget *row : std::as_const(m_rows)) {
        bottom += rowHeight(row);
        fits = fits && bottom <= height();
        row->setVisible(fits);
        bottom += m_layout->spacing();
    }
}

// What the row takes when shown, hidden or not (the layout counts a hidden row as empty).
int FittingColumn::rowHeight(const QWidget *row) const
{
    const int wanted = row->hasHeightForWidth() ? row->heightForWidth(width()) : row->sizeHint().height();
    return qBound(row->minimumHeight(), wanted, row->maximumHeight());
}
