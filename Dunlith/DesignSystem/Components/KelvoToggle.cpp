/*
 * A checkable button that paints a wrapping title and a sliding switch. QAbstractButton holds the
 * checked state, while m_knob holds the knob's position, 0 for off and 1 for on, which
 * paintEvent() turns into track colour and knob place. Measuring and painting share the body font
 * and titleWidth(), so they must change together.
 */
#include "DesignSystem/Components/KelvoToggle.h"

#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Components/ClickedToggleAccessible.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kTrackWidth = 32;
constexpr qreal kTrackHeight = 18;
constexpr int kSpacing = 12;
} // namespace

KelvoToggle::KelvoToggle(const QString &title, KelvoToggleOptions options, QWidget *parent)
    : QAbstractButton(parent)
    , m_knob(new AnimatedValue(this, 120, QEasingCurve::OutCubic, options.on ? 1 : 0))
{
    ClickedToggleAccessible::installFor(staticMetaObject);
    setText(title);
    setCheckable(true);
    // Turning it on here already calls checkStateSet(), so m_knob has to exist by now.
    setChecked(options.on);
    setFocusPolicy(Qt::TabFocus);
    // A title longer than the room it gets wraps onto more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KelvoPainting::followAppearance(this);
}

// Runs when code calls setChecked(), and puts the knob in place without animation. QAbstractButton
// leaves this call out during a click, so nextCheckState() can animate from the old position.
void KelvoToggle::checkStateSet()
{
    m_knob->jumpTo(isChecked() ? 1 : 0);
}

void KelvoToggle::nextCheckState()
{
    // The base class flips the state first, so isChecked() below is the new one.
    QAbstractButton::nextCheckState();
    m_knob->animateTo(isChecked() ? 1 : 0);
}

QSize KelvoToggle::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::body());
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(text())));
    // A text 80.3 wide gives 81 + 12 + 32 = 125; an empty title drops the gap and leaves 32.
    return {textWidth + (text().isEmpty() ? 0 : kSpacing) + int(kTrackWidth),
            qMax(int(kTrackHeight), int(std::ceil(metrics.height())))};
}

QSize KelvoToggle::minimumSizeHint() const
{
    const int fewCharacters = QFontMetrics(KelvoFont::body()).averageCharWidth() * 10;
    const QSize whole = sizeHint();
    // A long title may shrink to about ten average characters, but a short one never asks for more
    // than its whole width.
    return {std::min(whole.width(), fewCharacters + kSpacing + int(kTrackWidth)), whole.height()};
}

int KelvoToggle::heightForWidth(int width) const
{
    // Below a width of 45 titleWidth() is zero or negative, so the room is held to at least 1.
    const QRect room(0, 0, std::max(1, titleWidth(width)), QWIDGETSIZE_MAX);
    const int textHeight = QFontMetrics(KelvoFont::body()).boundingRect(room, Qt::TextWordWrap, text()).height();
    return std::max({int(kTrackHeight), textHeight, sizeHint().height()});
}

int KelvoToggle::titleWidth(int width)
{
    return width - int(kTrackWidth) - kSpacing;
}

void KelvoToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setFont(KelvoFont::body());
    painter.setPen(KelvoColor::textPrimary().color());
    painter.drawText(QRect(0, 0, titleWidth(width()), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     text());

    const qreal on = m_knob->value();
    const QRectF track(width() - kTrackWidth, (height() - kTrackHeight) / 2, kTrackWidth, kTrackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KelvoPainting::mix(KelvoColor::borderPrimary().color(),
                                        KelvoColor::accentStrong().color(), on));
    painter.drawPath(KelvoPainting::capsule(track));
    if (hasFocus())
        KelvoPainting::focusRing(painter, track.adjusted(-3, -3, 3, 3), track.height() / 2 + 3);
    const qreal knob = kTrackHeight - 4;
    // The knob is 14 across and travels 32 - 14 - 4 = 14, from 2 inside the left end to 2 inside
    // the right; halfway, x is track.left() + 9.
    const qreal x = track.left() + 2 + (kTrackWidth - knob - 4) * on;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
