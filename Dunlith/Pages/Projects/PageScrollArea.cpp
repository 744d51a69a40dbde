/*
 * Wraps a column in a holder widget whose layout adds the margins and limits the width, and makes
 * that holder the scrolled content.
 */
#include "Pages/Projects/PageScrollArea.h"

#include "DesignSystem/Components/ScrollFocus.h"

#include <QHBoxLayout>

PageScrollArea::PageScrollArea(QWidget *column, int maximumWidth, int margin, const QString &name, QWidget *parent)
    : QScrollArea(parent)
{
    ScrollFocus::attach(this, name);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    column->setMaximumWidth(maximumWidth);
    // The column takes the width up to its maximum; beyond that, the stretch after it takes the
    // rest, keeping the column at the leading edge.
    layout->addWidget(column, 1);
    layout->addStretch(0);
    setWidget(holder);
    // setWidget() turns the background on; the page's own shows through instead.
    holder->setAutoFillBackground(false);
}

void PageScrollArea::setBottomBand(int height)
{
    setViewportMargins(0, 0, 0, height);
}
