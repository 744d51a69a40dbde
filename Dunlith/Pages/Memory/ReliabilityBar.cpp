/*
 * Draws counts per grade as a row of capsules. The counts are copied at construction and not
 * changed afterwards, so the accessible name is set once, while the segments are worked out from
 * the current width on each paint. The geometry is a static function of counts and width, apart
 * from the painting.
 */
#include "Pages/Memory/ReliabilityBar.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QPainter>

namespace {
constexpr qreal kHeight = 6;
constexpr qreal kGap = 2;
constexpr qreal kMinimumWidth = 4;

const KelvoColor &gradeColor(Reliability grade)
{
    switch (grade) {
    case Reliability::Verified: return KelvoColor::success();
    case Reliability::Inferred: return KelvoColor::info();
    case Reliability::NeedsReview: return KelvoColor::warning();
    case Reliability::Outdated: return KelvoColor::textTertiary();
    }
    return KelvoColor::textTertiary();
}
} // namespace

ReliabilityBar::ReliabilityBar(const QMap<Reliability, qint64> &counts, QWidget *parent)
    : QWidget(parent)
    , m_counts(counts)
{
    setFixedHeight(int(kHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(accessibleLabel(counts));
    KelvoPainting::followAppearance(this);
}

const QList<Reliability> &ReliabilityBar::segmentOrder()
{
    static const QList<Reliability> order {Reliability::Verified, Reliability::Inferred,
                                           Reliability::NeedsReview, Reliability::Outdated};
    return order;
}

QList<ReliabilityBar::Segment> ReliabilityBar::segments(const QMap<Reliability, qint64> &counts, qreal width)
{
    qint64 total = 0;
    for (qint64 count : counts)
        total += count;
    // Keeps the division defined when there are no counts at all.
    const double divisor = total < 1 ? 1.0 : double(total);
    QList<Segment> result;
    qreal x = 0;
    for (Reliability grade : segmentOrder()) {
        const qint64 count = counts.value(grade, 0);
        if (count <= 0)
            continue;
        // Counts of 3 and 1 on a bar 200 wide give 3 × 200 / 4 - 2 = 148 at x 0, then 48 at x 150.
        // A count of 1 in 1000 would come out below 0 and is raised to 4.
        const qreal segmentWidth = qMax(kMinimumWidth, qreal(double(count) * width / divisor - kGap));
        result.append({grade, x, segmentWidth});
        x += segmentWidth + kGap;
    }
    return result;
}

QString ReliabilityBar::accessibleLabel(const QMap<Reliability, qint64> &counts)
{
    QStringList entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries << countedTitle(it.key(), it.value()).arg(KelvoFormat::integer(it.value()));
    return entries.join(QStringLiteral(", "));
}

void ReliabilityBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the capsules; at the fixed height of 6 this is 0.
    const qreal top = (height() - kHeight) / 2;
    for (const Segment &segment : segments(m_counts, width()))
        painter.fillPath(KelvoPainting::capsule(QRectF(segment.x, top, segment.width, kHeight)),
                         gradeColor(segment.grade).color());
}
