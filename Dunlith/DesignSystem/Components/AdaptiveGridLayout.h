#pragma once

#include <QLayout>
#include <QList>

// Cells in as many equal columns as fit at the least column width (at least one, which
// narrows below that width as far as its cells allow), filled row by row; each row as high as
// its tallest cell at the column width. Hidden widgets take no cell.
class AdaptiveGridLayout : public QLayout
{
public:
    AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget *parent = nullptr);
    ~AdaptiveGridLayout() override;

    // How many columns a width holds.
    int columnCount(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Measuring only returns the height; placing also sets each item's geometry.
    enum class Pass { measure, place };
    int arrange(const QRect &rect, Pass pass) const;

    QList<QLayoutItem *> m_items;
    int m_minimumColumnWidth;
    int m_spacing;
};
