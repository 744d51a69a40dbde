#pragma once

#include "KelvoCore/Reliability.h"

#include <QList>
#include <QMap>
#include <QWidget>

// A 6-high stacked bar of how many memories have each reliability grade: verified, inferred,
// needs review, outdated from the leading edge, each a capsule 2 apart in the grade's colour.
// Grades with no count or a count of 0 or less get no segment. No text of its own; its
// accessible name lists every count.
class ReliabilityBar : public QWidget
{
    Q_OBJECT
public:
    explicit ReliabilityBar(const QMap<Reliability, qint64> &counts, QWidget *parent = nullptr);

    struct Segment
    {
        Reliability grade;
        qreal x;
        qreal width;
    };
    // The segments on a bar of a width: count × width ÷ total − 2 wide, never narrower than 4.
    static QList<Segment> segments(const QMap<Reliability, qint64> &counts, qreal width);
    // "3 Verified, 0 Inferred", in the map's order, zero counts included.
    static QString accessibleLabel(const QMap<Reliability, qint64> &counts);
    static const QList<Reliability> &segmentOrder();

    QSize sizeHint() const override { return {200, 6}; }
    QSize minimumSizeHint() const override { return {0, 6}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMap<Reliability, qint64> m_counts;
};
