#pragma once

#include <QWidget>

// A 1-point line in borderSecondary between two areas, across the width (horizontal) or
// down the height (vertical) its layout gives it.
class KelvoDivider : public QWidget
{
    Q_OBJECT
public:
    explicit KelvoDivider(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
};
