/*
 * Turns report rows into Qt Charts views, each with a one-line text summary set as its accessible
 * description. The day charts first place their rows by local calendar day on positions 0 to days
 * - 1, then scale a y axis from the largest value with niceTicks, so bars, points and date labels
 * share one x coordinate. Each builder adds its series and axes to the chart before attaching them
 * to one another, as Qt Charts requires. The chart owns its series and axes, the view owns the
 * chart, and the parent passed in owns the view.
 */
#include "Pages/Analytics/AnalyticsCharts.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Usage/UsageTotals.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Draws each bar's compact figure just past its end.
class ShareChartView : public QChartView
{
public:
    // Keeps its own list of shares, since painting happens long after the builder has returned.
    // The series pointer stays usable because the chart that owns it belongs to this view.
    ShareChartView(QChart *chart, QHorizontalBarSeries *series, QList<AnalyticsReport::Share> shares, QWidget *parent)
        : QChartView(chart, parent)
        , m_series(series)
        , m_shares(std::move(shares))
    {
    }

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override
    {
        // The base class paints first, then the figures go on top. Positions are worked out again
        // at each paint, so they follow the bars when the view is resized.
        QChartView::drawForeground(painter, rect);
        painter->save();
        painter->setFont(KelvoFont::caption());
        painter->setPen(KelvoColor::textSecondary().color());
        const QFontMetricsF metrics(KelvoFont::caption());
        const qsizetype count = m_shares.size();
        for (qsizetype i = 0; i < count; ++i) {
            // shareChart adds its bars in reverse, so the list index has to be flipped to find the
            // row: of 3 shares, the first sits on row 2 and the last on row 0.
            const qreal row = qreal(count - 1 - i);
            const QPointF end = chart()->mapToPosition(QPointF(qreal(m_shares.at(i).tokens), row), m_series);
            const QString text = KelvoFormat::compact(m_shares.at(i).tokens);
            // The box starts 4 past the bar's end and is centred on the bar's middle by taking off
            // half the text height. The 2 extra units of width guard against clipping from
            // rounding.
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

// The common base of the charts here. Both backgrounds are off so that the page shows through,
// together with the transparent style sheet set in prepared. The caller owns the chart until it
// hands it to a view.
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

// A chart is read, not operated: no Tab stop, and a chart for assistive technology, which
// hears its totals from its description.
QChartView *prepared(QChartView *view, int height, const QString &summary)
{
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->setFocusPolicy(Qt::NoFocus);
    AccessibleRole::set(view, QAccessible::Chart);
    view->setAccessibleDescription(summary);
    return view;
}

// For charts that need no painting of their own; shareChart calls prepared directly because it
// brings its own view class.
QChartView *viewOf(QChart *chart, int height, const QString &summary, QWidget *parent)
{
    return prepared(new QChartView(chart, parent), height, summary);
}

// Callers wrap their literals in QT_TRANSLATE_NOOP, which marks the text for extraction; the
// lookup itself happens here at run time.
QString localized(const char *text)
{
    return InterfaceLanguage::localized(text);
}

// Converts to local time before taking the date, as localDay does, so a summary names the same day
// under which the chart draws the value.
QString shortDay(const QDateTime &day)
{
    return InterfaceLanguage::locale().toString(day.toLocalTime().date(), QStringLiteral("d MMM"));
}

// The symbol of a point is 16 square points in the design, about 4.5 across.
const qreal designedMarker = 2 * std::sqrt(16 / M_PI);

enum class GridLines { hidden, shown };

void styleAxis(QAbstractAxis *axis, GridLines gridLines)
{
    axis->setLabelsColor(KelvoColor::textSecondary().color());
    axis->setLabelsFont(KelvoFont::caption());
    axis->setLinePenColor(KelvoColor::borderSecondary().color());
    axis->setGridLineVisible(gridLines == GridLines::shown);
    axis->setGridLineColor(KelvoColor::borderSecondary().color());
    // Labels are drawn in full instead of being cut with an ellipsis when space is tight.
    axis->setTruncateLabels(false);
}

// A y axis with compact labels at round values (value axes take printf formats only).
QCategoryAxis *compactAxis(qint64 maximum)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QList<qint64> ticks = AnalyticsCharts::niceTicks(maximum);
    // A category spans from the previous end to its own value. Starting a hair below 0 gives the
    // first category, which ends on tick 0, a range that is not empty.
    axis->setStartValue(-1e-9);
    for (const qint64 tick : ticks)
        axis->append(KelvoFormat::compact(tick), double(tick));
    axis->setRange(0, double(ticks.constLast()));
    styleAxis(axis, GridLines::shown);
    return axis;
}

// At most this many dates under a chart: they stay readable under half the page's width.
constexpr int maxDayLabels = 8;

// A day axis over the positions 0 to days − 1, one bar or point each. Its chart keeps room at
// its end for the last date, centred under the last day.
QCategoryAxis *dayAxis(QChart *chart, const QList<QDate> &days)
{
    // Replaces the margins set by plainChart, keeping its 8 at the top and adding 18 on the right.
    chart->setMargins(QMargins(0, 8, 18, 0));
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    for (const auto &[position, label] : AnalyticsCharts::dayLabels(days))
        axis->append(label, position);
    // Half a slot of room on either side keeps the first and last bars whole, as each is centred
    // on a whole position: 7 days give a range from -0.5 to 6.5.
    axis->setRange(-0.5, double(days.size()) - 0.5);
    styleAxis(axis, GridLines::hidden);
    return axis;
}

QDate localDay(const QDateTime &day)
{
    return day.toLocalTime().date();
}

// The values of `entries` by position among `days` (entries of other days are left out).
template <typename Entry, typename Value>
QList<qreal> byDay(const QList<Entry> &entries, const QList<QDate> &days, Value value)
{
    // Days without an entry stay 0, and several entries on one day add up. The position is the
    // distance in days from the first date, so `days` must be in ascending order without gaps, or
    // values land under the wrong label.
    QList<qreal> values(days.size(), 0);
    if (days.isEmpty())
        return values;
    for (const Entry &entry : entries) {
        const qint64 at = days.constFirst().daysTo(localDay(entry.day));
        if (at >= 0 && at < days.size())
            values[at] += qreal(value(entry));
    }
    return values;
}

qint64 largest(const QList<qreal> &values)
{
    return values.isEmpty() ? 0 : qint64(*std::max_element(values.begin(), values.end()));
}

} // namespace

namespace AnalyticsCharts {

QList<QColor> kindColors()
{
    // The order must match AnalyticsReport::tokenKinds(), because dailyChart picks a colour by the
    // index of the kind. Colours are read at call time, so a chart already built keeps those it
    // was given.
    return {KelvoColor::info().color(), KelvoColor::warning().color(), KelvoColor::accent().color(0.45),
            KelvoColor::accent().color()};
}

QList<qint64> niceTicks(qint64 maximum)
{
    // Handles zero and below apart, since the logarithm further down needs a positive number. The
    // axis then still has a range that is not empty.
    if (maximum <= 0)
        return {0, 1};
    const double raw = double(maximum) / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double residual = raw / magnitude;
    // Rounds a quarter of the maximum up to 1, 2, 5 or 10 times a power of ten. For 100 the
    // quarter is 25, or 2.5 times 10, so the step is 50 and the ticks are 0, 50, 100 and 150.
    const double factor = residual > 5 ? 10 : residual > 2 ? 5 : residual > 1 ? 2 : 1;
    // Small maxima give fractional steps: 1 leads to 0.5, which truncates to 0 and would keep the
    // loop from ever ending. The floor of 1 gives the ticks 0, 1 and 2 instead.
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
    // Up to 2 bars the minimum of 80 applies; 5 bars take 140.
    return qMax(shareMinimumHeight, int(count) * shareRowHeight);
}

QList<std::pair<int, QString>> dayLabels(const QList<QDate> &days)
{
    const int count = int(days.size());
    // Rounds the division up so that the labels never exceed maxDayLabels: 30 days give a step of
    // 4, 7 days a step of 1.
    const int step = std::max(1, (count + maxDayLabels - 1) / maxDayLabels);
    QList<std::pair<int, QString>> labels;
    // Starts at the remainder so that the last label falls on the last day: with 30 days the
    // positions are 1, 5, 9 and so on to 29, eight in all. An empty list yields no labels.
    for (int position = (count - 1) % step; position < count; position += step)
        labels.append({position, InterfaceLanguage::locale().toString(days.at(position), QStringLiteral("d MMM"))});
    return labels;
}

QChartView *dailyChart(const QList<AnalyticsReport::DayTokens> &rows, const QList<QDate> &days, QWidget *parent)
{
    const QStringList &kinds = AnalyticsReport::tokenKinds();
    const QList<QColor> colours = kindColors();
    auto *series = new QStackedBarSeries;
    // Bars are stacked, so the y axis has to fit the sum of the kinds on each day, not the largest
    // single value.
    QList<qreal> dayTotals(days.size(), 0);
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        QList<AnalyticsReport::DayTokens> ofKind;
        for (const AnalyticsReport::DayTokens &row : rows) {
            if (row.kind == kinds.at(k))
                ofKind.append(row);
        }
        // A kind without rows gets no bar set and so no legend entry. Since k still counts it, the
        // kinds after it keep their own colours.
        if (ofKind.isEmpty())
            continue;
        const QList<qreal> values = byDay(ofKind, days, [](const AnalyticsReport::DayTokens &row) { return row.tokens; });
        for (qsizetype d = 0; d < values.size(); ++d)
            dayTotals[d] += values[d];
        auto *set = new QBarSet(kinds.at(k));
        set->append(values);
        set->setColor(colours.at(k));
        set->setBorderColor(colours.at(k));
        series->append(set);
    }
    QChart *chart = plainChart();
    chart->addSeries(series);
    QCategoryAxis *x = dayAxis(chart, days);
    QCategoryAxis *y = compactAxis(largest(dayTotals));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return viewOf(chart, dailyHeight, dailySummary(rows), parent);
}

QString dailySummary(const QList<AnalyticsReport::DayTokens> &rows)
{
    qint64 total = 0;
    QStringList parts;
    for (const QString &kind : AnalyticsReport::tokenKinds()) {
        qint64 ofKind = 0;
        // Tells a kind that has rows summing to 0, which is listed, from one without rows, which
        // is left out as in the chart.
        bool shown = false;
        for (const AnalyticsReport::DayTokens &row : rows) {
            if (row.kind == kind) {
                ofKind = UsageTotals::saturatedSum(ofKind, row.tokens);
                shown = true;
            }
        }
        if (!shown)
            continue;
        total = UsageTotals::saturatedSum(total, ofKind);
        parts.append(kind + u' ' + KelvoFormat::compact(ofKind));
    }
    return localized(QT_TRANSLATE_NOOP("Kelvo", "%1 tokens in all: %2"))
        .arg(KelvoFormat::compact(total), parts.join(QStringLiteral(", ")));
}

QString contextSummary(const QList<AnalyticsReport::DayValue> &values)
{
    if (values.isEmpty())
        return {};
    // On a tie the first of the equal values in list order is named.
    const auto highest = std::max_element(values.cbegin(), values.cend(), [](const auto &a, const auto &b) {
        return a.value < b.value;
    });
    // Found by date, so the list need not be sorted by day.
    const auto latest = std::max_element(values.cbegin(), values.cend(), [](const auto &a, const auto &b) {
        return a.day < b.day;
    });
    QString sentences =
        localized(QT_TRANSLATE_NOOP("Kelvo", "Highest: %1 tokens per request on %2. Latest: %3 on %4."))
            .arg(KelvoFormat::compact(highest->value), shortDay(highest->day), KelvoFormat::compact(latest->value),
                 shortDay(latest->day));
    // A short month may end with its own full stop ("18 nov."), which then ends the sentence too.
    static const QRegularExpression doubledStop(QStringLiteral("(?<=\\p{L})\\.\\."));
    return sentences.replace(doubledStop, QStringLiteral("."));
}

QString sessionsSummary(const QList<AnalyticsReport::DayValue> &values)
{
    qint64 total = 0;
    for (const AnalyticsReport::DayValue &value : values)
        total += value.value;
    const QString sessions = KelvoFormat::counted(total, localized(QT_TRANSLATE_NOOP("Kelvo", "%1 session in all")),
                                                  localized(QT_TRANSLATE_NOOP("Kelvo", "%1 sessions in all")));
    // Without values there is no busiest day to name, so the count stands alone.
    if (values.isEmpty())
        return sessions;
    const auto busiest = std::max_element(values.cbegin(), values.cend(), [](const auto &a, const auto &b) {
        return a.value < b.value;
    });
    return localized(QT_TRANSLATE_NOOP("Kelvo", "%1, most on %2: %3"))
        .arg(sessions, shortDay(busiest->day), KelvoFormat::integer(busiest->value));
}

QString shareSummary(const QList<AnalyticsReport::Share> &shares)
{
    QStringList parts;
    for (const AnalyticsReport::Share &share : shares)
        parts.append(share.name + u' ' + KelvoFormat::compact(share.tokens));
    return parts.join(QStringLiteral(", "));
}

qreal markerDiameter(qreal plotWidth, qsizetype days)
{
    const qreal spacing = days > 0 ? plotWidth / qreal(days) : plotWidth;
    // Takes 60 percent of a day's slot within the two limits. A plot 600 wide gives 4 over 90
    // days; over 30 days the 12 worked out is held to designedMarker, and 300 wide over 90 days
    // the 2 is raised to 3.
    return std::clamp(0.6 * spacing, smallestMarker, designedMarker);
}

QList<QList<QPointF>> dayRuns(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days)
{
    // An optional keeps a day without a value apart from a day whose value is 0: the first breaks
    // the line, the second is drawn as a point. Like byDay, this counts on consecutive dates.
    QList<std::optional<qreal>> perDay(days.size());
    for (const AnalyticsReport::DayValue &value : values) {
        const qint64 at = days.isEmpty() ? -1 : days.constFirst().daysTo(localDay(value.day));
        if (at >= 0 && at < days.size())
            perDay[at] = perDay[at].value_or(0) + qreal(value.value);
    }
    QList<QList<QPointF>> runs;
    bool joined = false;
    for (qsizetype d = 0; d < perDay.size(); ++d) {
        // A gap closes the current run, and the next day with a value opens a new one: values on
        // positions 0, 1 and 3 give the runs 0 to 1 and 3 alone.
        if (!perDay[d]) {
            joined = false;
            continue;
        }
        if (!joined)
            runs.append(QList<QPointF>());
        runs.last().append(QPointF(qreal(d), *perDay[d]));
        joined = true;
    }
    return runs;
}

QChartView *contextChart(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days, QWidget *parent)
{
    const QColor accent = KelvoColor::accent().color();
    QChart *chart = plainChart();
    chart->legend()->hide();
    QList<QAbstractSeries *> series;
    auto *points = new QScatterSeries;
    points->setColor(accent);
    points->setBorderColor(accent);
    // Points no wider than their share of the plot: none is cut at its edges, and over 90
    // days they do not run together into a band over the line.
    points->setMarkerSize(designedMarker);
    // The plot's width is known only once the chart is laid out, and it changes with each resize.
    // With `points` as the context object, the connection ends when the series is destroyed.
    QObject::connect(chart, &QChart::plotAreaChanged, points, [points, count = days.size()](const QRectF &plot) {
        points->setMarkerSize(markerDiameter(plot.width(), count));
    });
    qreal highest = 0;
    // A day without requests has no average: the line stops there instead of diving to 0.
    for (const QList<QPointF> &run : dayRuns(values, days)) {
        auto *line = new QLineSeries;
        line->setColor(accent);
        line->append(run);
        // The points of all runs share one series. A run of a single day has no line segment, so
        // its point is all that shows it.
        points->append(run);
        for (const QPointF &point : run)
            highest = std::max(highest, point.y());
        series.append(line);
    }
    // Added last so that the points are drawn over the lines.
    series.append(points);
    QCategoryAxis *x = dayAxis(chart, days);
    QCategoryAxis *y = compactAxis(qint64(highest));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *one : std::as_const(series)) {
        chart->addSeries(one);
        one->attachAxis(x);
        one->attachAxis(y);
    }
    return viewOf(chart, smallHeight, contextSummary(values), parent);
}

QChartView *sessionsChart(const QList<AnalyticsReport::DayValue> &values, const QList<QDate> &days, QWidget *parent)
{
    const QList<qreal> counts = byDay(values, days, [](const AnalyticsReport::DayValue &value) { return value.value; });
    const qint64 maximum = largest(counts);
    auto *set = new QBarSet(QString());
    set->append(counts);
    set->setColor(KelvoColor::accent().color());
    set->setBorderColor(KelvoColor::accent().color());
    auto *series = new QBarSeries;
    series->append(set);
    QChart *chart = plainChart();
    chart->addSeries(series);
    chart->legend()->hide();
    QCategoryAxis *x = dayAxis(chart, days);
    auto *y = new QValueAxis;
    // The ticks are evenly spaced whole numbers, so the same count over the same range puts the
    // axis's own labels on them: a maximum of 3 gives 0 to 4 with 5 ticks, and "%d" loses nothing.
    y->setRange(0, double(niceTicks(maximum).constLast()));
    y->setTickCount(int(niceTicks(maximum).size()));
    y->setLabelFormat(QStringLiteral("%d"));
    styleAxis(y, GridLines::shown);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return viewOf(chart, smallHeight, sessionsSummary(values), parent);
}

QChartView *shareChart(const QList<AnalyticsReport::Share> &shares, QWidget *parent)
{
    auto *set = new QBarSet(QString());
    QStringList names;
    // Starting at 1 keeps the x range from being empty when there are no shares or all are 0.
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
    // Hidden but still attached: it sets the scale of the bars, and the figures drawn by
    // ShareChartView are placed through it.
    x->setVisible(false);
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    return prepared(new ShareChartView(chart, series, shares, parent), shareChartHeight(shares.size()),
                    shareSummary(shares));
}

} // namespace AnalyticsCharts
