#pragma once

#include "Analytics/AnalyticsReport.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

class QChartView;
class QWidget;

// The Analytics page's charts, coloured from the tokens of the current appearance (the page
// builds them again when the appearance changes).
namespace AnalyticsCharts {

constexpr int dailyHeight = 220;
constexpr int smallHeight = 180;
constexpr int shareRowHeight = 28;
constexpr int shareMinimumHeight = 80;

// The colour of each of AnalyticsReport::tokenKinds(), in their order.
QList<QColor> kindColors();
// Round tick values from 0 to the first one above `maximum`, about four steps.
QList<qint64> niceTicks(qint64 maximum);
// The height of a share chart of `count` bars.
int shareChartHeight(qsizetype count);

// The charts over days show every day of `days` (the report's) under the same date labels:
// the bars zero where nothing happened, the context line nothing where nothing was asked.

// Stacked bars per day and kind. Hidden kinds keep the colours of the others.
QChartView *dailyChart(const QList<AnalyticsReport::DayTokens> &rows, const QList<QDate> &days, QWidget *parent);
// The days of `days` that have a value, as points (position, value), in runs of days that
// follow one another.
QList<QList<QPointF>> dayRuns(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days);
// Points of the values per day, joined by a line within each run of days that have one.
QChartView *contextChart(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days, QWidget *parent);
// One bar per day.
QChartView *sessionsChart(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days, QWidget *parent);
// The labels of a day axis by position: a date every few days, ending on the last day.
QList<std::pair<int, QString>> dayLabels(const QList<QDate> &days);
// One horizontal bar per share, the first at the top, its compact figure at its end.
QChartView *shareChart(const QList<AnalyticsReport::Share> &shares, QWidget *parent);

// What each chart draws in a line, its accessible description (the page names it after its
// card): the totals, the highest day, the bars' figures.
QString dailySummary(const QList<AnalyticsReport::DayTokens> &rows);
QString contextSummary(const QList<AnalyticsReport::DayValue> &values);
QString sessionsSummary(const QList<AnalyticsReport::DayValue> &values);
QString shareSummary(const QList<AnalyticsReport::Share> &shares);

// The smallest points the context chart draws, where many days share the plot.
constexpr qreal smallestMarker = 3;
// The context chart's points across, for a plot of that width over that many days.
qreal markerDiameter(qreal plotWidth, qsizetype days);

} // namespace AnalyticsCharts
