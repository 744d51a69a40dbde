/*
 * Splits its width between a content widget and an optional pane, placed by hand. setPane,
 * resizeEvent and the constructor's arguments feed place, which reads paneCovers to choose between
 * the two arrangements.
 */
#include "Pages/Extensions/DetailPaneArea.h"

#include "DesignSystem/Components/KelvoDivider.h"

DetailPaneArea::DetailPaneArea(QWidget *content, int leastContentWidth, int paneWidth, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_rule(new KelvoDivider(Qt::Vertical, this))
    , m_leastContentWidth(leastContentWidth)
    , m_paneWidth(paneWidth)
{
    m_content->setParent(this);
    m_rule->hide();
}

// The pane replaced is hidden, not deleted, and stays a child of the area.
void DetailPaneArea::setPane(QWidget *pane)
{
    if (m_pane && m_pane != pane)
        m_pane->hide();
    m_pane = pane;
    if (pane) {
        // Already here and shown when it took the keyboard from the pane it replaces.
        if (pane->parentWidget() != this)
            pane->setParent(this);
        // Needed even for a new child, because setParent hides the widget it moves.
        pane->show();
    }
    m_rule->setVisible(pane != nullptr);
    place();
}

// The 1 is the rule's width. With a pane of 360 and a least content width of 640, a width of 1001
// keeps them side by side and 1000 makes the pane cover.
bool DetailPaneArea::paneCovers() const
{
    return m_pane && width() - m_paneWidth - 1 < m_leastContentWidth;
}

QSize DetailPaneArea::sizeHint() const
{
    return m_content->sizeHint();
}

QSize DetailPaneArea::minimumSizeHint() const
{
    return m_content->minimumSizeHint();
}

void DetailPaneArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DetailPaneArea::place()
{
    if (!m_pane) {
        m_content->setGeometry(rect());
        return;
    }
    const int paneLeft = width() - m_paneWidth;
    m_content->setGeometry(0, 0, paneCovers() ? width() : paneLeft - 1, height());
    m_rule->setGeometry(paneLeft - 1, 0, 1, height());
    m_pane->setGeometry(paneLeft, 0, m_paneWidth, height());
    m_rule->raise();
    m_pane->raise();
}
