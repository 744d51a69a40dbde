#pragma once

#include <QWidget>

// A 1-point line in borderSecondary between parts of a page, across or down.
class HairlineRule : public QWidget
{
    Q_OBJECT

public:
    explicit HairlineRule(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
