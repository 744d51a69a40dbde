#pragma once

#include <QScrollArea>

// A vertical scroll area without frame or background of its own, holding a column at most
// maximumWidth wide at the leading edge, with `margin` on every side. The column keeps its
// content at its top. The page's background shows through. Named for assistive technology,
// it is a Tab stop while it has something to scroll.
class PageScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    PageScrollArea(QWidget *column, int maximumWidth, int margin, const QString &name, QWidget *parent = nullptr);

    // Ends the view `height` above the area's bottom edge, leaving a band for a notice.
    void setBottomBand(int height);
};
