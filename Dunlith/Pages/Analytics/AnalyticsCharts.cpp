#include "Pages/Analytics/AnalyticsCharts.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cmath>

namespace {

// Draws each bar's compact figure just past its end.
class ShareChartView : public QChartView
{
public:
    ShareChartView(QChart *chart, QHorizontalBarSeries *series, QList<AnalyticsReport::Share> shares, QWidget *parent)
        : QChartView(chart, parent)
        , m_series(series)
        , m_shares(std::move(shares))
    {
    }

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override
    {
        QChartView::drawForeground(painter, rect);
        painter->save();
        painter->setFont(KelvoFont::caption());
        painter->setPen(KelvoColor::textSecondary().color());
        const QFontMetricsF metrics(KelvoFont::caption());
        const qsizetype count = m_shares.size();
        for (qsizetype i = 0; i < count; ++i) {
            const qreal row = qreal(count - 1 - i);
            const QPointF end = chart()->mapToPosition(QPointF(qreal(m_shares.at(i).tokens), row), m_series);
            const QString text = KelvoFormat::compact(m_shares.at(i).tokens);
            painter->drawText(QRectF(end.x() + 4, end.y() - metrics.height() / 2, metrics.horizontalAdvance(text) + 2,
                                     metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        painter->restore();
    }

private:
    QHorizontalBarSeries *m_series;
    QList<AnalyticsReport::Share> m_shares;
};

QChart *plainChart()
{
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    // Room above the top tick for its label and the points drawn on it.
    chart->setMargins(QMargins(0, 8, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setLabelColor(KelvoColor::textSecondary().color());
    chart->legend()->setFont(KelvoFont::caption());
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QChartView *viewOf(QChart *chart, int height, QWidget *parent)
{
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    return view;
}

enum class GridLines { hidden, shown };

void styleAxis(QAbstractAxis *axis, GridLines gridLines)
{
    axis->setLabelsColor(KelvoColor::textSecondary().color());
    axis->setLabelsFont(KelvoFont::caption());
    axis->setLinePenColor(KelvoColor::borderSecondary().color());
    axis->setGridLineVisible(gridLines == GridLines::shown);
    axis->setGridLineColor(KelvoColor::borderSecondary().color());
    axis->setTruncateLabels(false);
}

// A y axis with compact labels at round values (value axes take printf formats only).
QCategoryAxis *compactAxis(qint64 maximum)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QList<qint64> ticks = AnalyticsCharts::niceTicks(maximum);
    axis->setStartValue(-1e-9);
    for (const qint64 tick : ticks)
        axis->append(KelvoFormat::compact(tick), double(tick));
    axis->setRange(0, double(ticks.constLast()));
    styleAxis(axis, GridLines::shown);
    return axis;
}

// Short labels when many days share the axis; each stays distinct within a year.
QStringList dayLabels(const QList<QDate> &days)
{
    const QString format = days.size() > 14 ? QStringLiteral("d/M") : QStringLiteral("d MMM");
    QStringList labels;
    for (const QDate &day : days)
        labels.append(InterfaceLanguage::locale().toString(day, format));
    return labels;
}

// Labels stand upright once more than `uprightAfter` days share the axis.
QBarCategoryAxis *dayAxis(const QList<QDate> &days, qsizetype uprightAfter)
{
    auto *axis = new QBarCategoryAxis;
    axis->append(dayLabels(days));
    styleAxis(axis, GridLines::hidden);
    if (days.size() > uprightAfter)
        axis->setLabelsAngle(-90);
    return axis;
}

// Every day from the first to the last, in the system time zone.
QList<QDate> daySpan(QDate first, QDate last)
{
    QList<QDate> days;
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        days.append(day);
    return days;
}

QDate localDay(const QDateTime &day)
{
    return day.toLocalTime().date();
}

QList<QDate> spanOf(const QList<AnalyticsReport::DayValue> &values)
{
    return values.isEmpty() ? QList<QDate>() : daySpan(localDay(values.constFirst().day), localDay(values.constLast().day));
}

} // namespace

namespace AnalyticsCharts {

QList<QColor> kindColors()
{
    return {KelvoColor::info().color(), KelvoColor::warning().color(), KelvoColor::accent().color(0.45),
            KelvoColor::accent().color()};
}

QList<qint64> niceTicks(qint64 maximum)
{
    if (maximum <= 0)
        return {0, 1};
    const double raw = double(maximum) / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double residual = raw / magnitude;
    const double factor = residual > 5 ? 10 : residual > 2 ? 5 : residual > 1 ? 2 : 1;
    const qint64 step = qMax<qint64>(1, qint64(factor * magnitude));
    QList<qint64> ticks;
    for (qint64 tick = 0;; tick += step) {
        ticks.append(tick);
        if (tick > maximum)
            break;
    }
    return ticks;
}

int shareChartHeight(qsizetype count)
{
    return qMax(shareMinimumHeight, int(count) * shareRowHeight);
}

QChartView *dailyChart(const QList<AnalyticsReport::DayTokens> &rows, QWidget *parent)
{
    QDate first = localDay(rows.constFirst().day);
    QDate last = first;
    for (const AnalyticsReport::DayTokens &row : rows) {
        first = qMin(first, localDay(row.day));
        last = qMax(last, localDay(row.day));
    }
    const QList<QDate> days = daySpan(first, last);
    const QStringList &kinds = AnalyticsReport::tokenKinds();
    const QList<QColor> colours = kindColors();
    auto *series = new QStackedBarSeries;
    QList<qint64> dayTotals(days.size(), 0);
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        QList<qreal> values(days.size(), 0);
        bool present = false;
        for (const AnalyticsReport::DayTokens &row : rows) {
            if (row.kind != kinds.at(k))
                continue;
            const qsizetype at = first.daysTo(localDay(row.day));
            values[at] += qreal(row.tokens);
            dayTotals[at] += row.tokens;
            present = true;
        }
        if (!present)
            continue;
        auto *set = new QBarSet(kinds.at(k));
        set->append(values);
        set->setColor(colours.at(k));
        set->setBorderColor(colours.at(k));
        series->append(set);
    }
    QChart *chart = plainChart();
    chart->addSeries(series);
    QBarCategoryAxis *x = dayAxis(days, 31);
    QCategoryAxis *y = compactAxis(*std::max_element(dayTotals.begin(), dayTotals.end()));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return viewOf(chart, dailyHeight, parent);
}

QChartView *contextChart(const QList<AnalyticsReport::DayValue> &values, QWidget *parent)
{
    const QColor accent = KelvoColor::accent().color();
    auto *line = new QLineSeries;
    auto *points = new QScatterSeries;
    line->setColor(accent);
    points->setColor(accent);
    points->setBorderColor(accent);
    points->setMarkerSize(16);
    qint64 maximum = 0;
    for (const AnalyticsReport::DayValue &value : values) {
        const qreal x = qreal(value.day.toMSecsSinceEpoch());
        line->append(x, qreal(value.value));
        points->append(x, qreal(value.value));
        maximum = qMax(maximum, value.value);
    }
    QChart *chart = plainChart();
    chart->addSeries(line);
    chart->addSeries(points);
    chart->legend()->hide();
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("d MMM"));
    const qint64 halfDay = 12 * 3600 * 1000;
    x->setRange(QDateTime::fromMSecsSinceEpoch(values.constFirst().day.toMSecsSinceEpoch() - halfDay),
                QDateTime::fromMSecsSinceEpoch(values.constLast().day.toMSecsSinceEpoch() + halfDay));
    x->setTickCount(qBound(2, int(values.size()), 7));
    styleAxis(x, GridLines::hidden);
    QCategoryAxis *y = compactAxis(maximum);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(line), static_cast<QAbstractSeries *>(points)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return viewOf(chart, smallHeight, parent);
}

QChartView *sessionsChart(const QList<AnalyticsReport::DayValue> &values, QWidget *parent)
{
    const QList<QDate> days = spanOf(values);
    QList<qreal> counts(days.size(), 0);
    qint64 maximum = 0;
    for (const AnalyticsReport::DayValue &value : values) {
        counts[days.constFirst().daysTo(localDay(value.day))] += qreal(value.value);
        maximum = qMax(maximum, value.value);
    }
    auto *set = new QBarSet(QString());
    set->append(counts);
    set->setColor(KelvoColor::accent().color());
    set->setBorderColor(KelvoColor::accent().color());
    auto *series = new QBarSeries;
    series->append(set);
    QChart *chart = plainChart();
    chart->addSeries(series);
    chart->legend()->hide();
    QBarCategoryAxis *x = dayAxis(days, 14);
    auto *y = new QValueAxis;
    y->setRange(0, double(niceTicks(maximum).constLast()));
    y->setTickCount(int(niceTicks(maximum).size()));
    y->setLabelFormat(QStringLiteral("%d"));
    styleAxis(y, GridLines::shown);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return viewOf(chart, smallHeight, parent);
}

QChartView *shareChart(const QList<AnalyticsReport::Share> &shares, QWidget *parent)
{
    auto *set = new QBarSet(QString());
    QStringList names;
    qint64 maximum = 1;
    // The axis lists its categories from the bottom up: the first share goes last.
    for (auto share = shares.crbegin(); share != shares.crend(); ++share) {
        set->append(qreal(share->tokens));
        names.append(share->name);
        maximum = qMax(maximum, share->tokens);
    }
    set->setColor(KelvoColor::accent().color());
    set->setBorderColor(KelvoColor::accent().color());
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.6);
    QChart *chart = plainChart();
    chart->addSeries(series);
    chart->legend()->hide();
    auto *y = new QBarCategoryAxis;
    y->append(names);
    styleAxis(y, GridLines::hidden);
    y->setLineVisible(false);
    auto *x = new QValueAxis;
    // Room at the end of the longest bar for its figure.
    x->setRange(0, double(maximum) * 1.2);
    x->setVisible(false);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    auto *view = new ShareChartView(chart, series, shares, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(shareChartHeight(shares.size()));
    view->setStyleSheet(QStringLiteral("background: transparent"));
    return view;
}

} // namespace AnalyticsCharts
