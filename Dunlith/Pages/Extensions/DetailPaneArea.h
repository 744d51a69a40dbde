#pragma once

#include <QPointer>
#include <QWidget>

// The body of the Extensions page: its content (the cards, or the library) and, while an item
// is chosen, the item's pane at the trailing edge behind a vertical rule. The pane stands
// beside the content while the content keeps its least width, and lies over it in a narrower
// page, so that the cards are never squeezed to a sliver.
class DetailPaneArea : public QWidget
{
    Q_OBJECT
public:
    DetailPaneArea(QWidget *content, int leastContentWidth, int paneWidth, QWidget *parent = nullptr);

    // Shows the pane (made a child of the area) instead of the one shown; null shows none.
    void setPane(QWidget *pane);
    // Whether the pane lies over the content rather than beside it.
    bool paneCovers() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_content;
    QWidget *m_rule;
    QPointer<QWidget> m_pane;
    int m_leastContentWidth;
    int m_paneWidth;
};
