#pragma once

#include <QWidget>

class QGridLayout;

// Cards in as many equal columns as fit at a least column width, filled row by row, each
// card at the top of its row. The columns are worked out again whenever the width changes.
class AdaptiveCardGrid : public QWidget
{
    Q_OBJECT
public:
    AdaptiveCardGrid(int leastColumnWidth, int spacing, QWidget *parent = nullptr);

    void addCard(QWidget *card);
    // Removes and deletes every card.
    void clear();
    QList<QWidget *> cards() const { return m_cards; }

    int columns() const { return m_columns; }
    static int columnsFor(int width, int leastColumnWidth, int spacing);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // As high as the cards need at the width the grid has now, so that layouts which do
    // not ask for the height at a width still make room for every row.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int columns);
    void keepRowsVisible();

    int m_leastWidth;
    int m_spacing;
    int m_columns = 0;
    QGridLayout *m_layout;
    QList<QWidget *> m_cards;
};
