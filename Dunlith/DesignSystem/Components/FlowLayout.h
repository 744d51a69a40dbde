#pragma once

#include <QLayout>
#include <QList>

#include <limits>

// Places its items left to right and starts a new row when the next item would pass the
// width; rows are left-aligned and items top-aligned within their row, unless an item is
// aligned to the bottom or the vertical centre. An item wider than the width gets a row of
// its own and exactly the width. `spacing` is both the gap between neighbours and the gap
// between rows, unless the rows get their own. Its height follows its width. An item aligned
// right (setAlignment(widget, Qt::AlignRight)) and the items after it in its row sit at the
// row's trailing end, like a toolbar's actions after a stretch.
class FlowLayout : public QLayout
{
public:
    struct Row
    {
        QList<int> indices;
        int width = 0;
        int height = 0;
        bool operator==(const Row &) const = default;
    };

    static constexpr int unbounded = std::numeric_limits<int>::max();

    explicit FlowLayout(int spacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    int spacing() const override { return m_gap; }
    void setSpacing(int spacing) override;
    // The gap between rows, when it differs from the gap between neighbours.
    void setRowSpacing(int spacing);

    // The rows for an available width (unbounded: one row).
    QList<Row> rows(int width) const;
    // The size wanted for a proposed width: that width (the widest row when unbounded) and
    // the rows' heights with the gaps between them.
    QSize sizeFor(int width) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    QSize itemSize(const QLayoutItem *item, int width) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    int m_rowGap;
};
