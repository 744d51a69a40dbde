/*
 * Places cards in a grid whose column count follows its width, and works out the height they need
 * there. Adding a card, or a resize that changes the column count, goes through arrange, which
 * places every card anew; other resizes only bring the minimum height up to date.
 */
#include "Pages/Accounts/AdaptiveCardGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

AdaptiveCardGrid::AdaptiveCardGrid(int leastColumnWidth, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_leastWidth(leastColumnWidth)
    , m_spacing(spacing)
    , m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    // The height comes from heightForWidth at the width given, not from the narrowest
    // width the cards could take.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Turns m_columns from 0 into 1 before addCard can hand it to arrange, which divides by it.
    arrange(1);
}

int AdaptiveCardGrid::columnsFor(int width, int leastColumnWidth, int spacing)
{
    // n columns need n least widths but only n - 1 gaps, so one gap is added before dividing: with
    // 320 and 16, a width of 656 gives 672 / 336 = 2, while 655 gives 1.
    return qMax(1, (width + spacing) / (leastColumnWidth + spacing));
}

void AdaptiveCardGrid::addCard(QWidget *card)
{
    card->setParent(this);
    m_cards.append(card);
    arrange(m_columns);
}

void AdaptiveCardGrid::clear()
{
    for (QWidget *card : std::as_const(m_cards)) {
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
}

int AdaptiveCardGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width, m_leastWidth, m_spacing);
    const int cellWidth = (width - (columns - 1) * m_spacing) / columns;
    int height = 0;
    int rowHeight = 0;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const QWidget *card = m_cards.at(i);
        const int cardHeight = card->hasHeightForWidth() ? card->heightForWidth(cellWidth) : card->sizeHint().height();
        rowHeight = qMax(rowHeight, qMax(cardHeight, card->minimumHeight()));
        // A row closes when it is full or the cards run out: heights 100, 120, 90, 80 and 60 in
        // two columns, 16 apart, give 120 + 16 + 90 + 16 + 60 = 302.
        if ((i + 1) % columns == 0 || i + 1 == m_cards.size()) {
            height += rowHeight + (height > 0 ? m_spacing : 0);
            rowHeight = 0;
        }
    }
    return height;
}

QSize AdaptiveCardGrid::sizeHint() const
{
    const int width = qMax(this->width(), m_leastWidth);
    return {width, heightForWidth(width)};
}

QSize AdaptiveCardGrid::minimumSizeHint() const
{
    // The width stays the least one, so the grid can still be narrowed to fewer columns.
    return {m_leastWidth, heightForWidth(qMax(width(), m_leastWidth))};
}

void AdaptiveCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(event->size().width(), m_leastWidth, m_spacing);
    if (columns != m_columns)
        arrange(columns);
    else
        keepRowsVisible();
}

void AdaptiveCardGrid::keepRowsVisible()
{
    // A scroll area squeezes its content into the window when it can; the rows must keep
    // their height and the page scroll instead.
    setMinimumHeight(heightForWidth(qMax(width(), m_leastWidth)));
    updateGeometry();
}

void AdaptiveCardGrid::arrange(int columns)
{
    for (QWidget *card : std::as_const(m_cards))
        m_layout->removeWidget(card);
    // QGridLayout never gives back rows or columns, so stretches left from an earlier arrangement
    // would still claim room.
    for (int column = 0; column < m_layout->columnCount(); ++column)
        m_layout->setColumnStretch(column, 0);
    for (int row = 0; row < m_layout->rowCount(); ++row)
        m_layout->setRowStretch(row, 0);
    m_columns = columns;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_layout->addWidget(m_cards.at(i), int(i / columns), int(i % columns), Qt::AlignTop);
    for (int column = 0; column < columns; ++column)
        m_layout->setColumnStretch(column, 1);
    // Room left over goes below the last row, never between rows.
    m_layout->setRowStretch(int((m_cards.size() + columns - 1) / columns), 1);
    keepRowsVisible();
}
