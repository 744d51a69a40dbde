/*
 * Lays out, measures and paints a text as one cut line or as wrapped lines, and tells screen
 * readers what it says. The size hints and the painting share drawFont() and lineHeight(), and
 * wrapped heights come from the same lines() that paintEvent() draws, so the room asked for
 * matches what is drawn. Setters that alter the size go through changed(), which drops the cached
 * answers before asking for a new layout and a repaint; colour and alignment only need the
 * repaint.
 */
#include "DesignSystem/Components/KelvoLabel.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Screen readers read a label's text, as they would a QLabel's. A label named after what it
// shows (a value named after its row) gives its text as its description.
class AccessibleKelvoLabel : public QAccessibleWidget
{
public:
    explicit AccessibleKelvoLabel(KelvoLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    // A name set on the widget wins, and the shown text fills in only where nothing was set.
    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const KelvoLabel *>(widget());
        const QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && own.isEmpty())
            return label->text();
        // Asks the widget itself rather than testing own, because Qt falls back to the tooltip for
        // a missing description and own may hold that.
        if (kind == QAccessible::Description && isNamedApart(label) && label->accessibleDescription().isEmpty())
            return label->text();
        return own;
    }

    static bool isNamedApart(const KelvoLabel *label) { return !label->accessibleName().isEmpty(); }
};

QAccessibleInterface *accessibleLabel(const QString &className, QObject *object)
{
    // Qt tries a factory with the class name and then its base classes' names, so subclasses of
    // the label get here too; a null answer leaves the object to other factories.
    if (className == QLatin1String(KelvoLabel::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleKelvoLabel(static_cast<KelvoLabel *>(object));
    return nullptr;
}

} // namespace

// Keeps the address of color, not a copy, so the token must outlive the label.
KelvoLabel::KelvoLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_color(&color)
{
    // A static local runs its initialiser once, so the factory is installed by the first label and
    // not again by later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleLabel);
        return true;
    }();
    Q_UNUSED(accessible);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

void KelvoLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // A tooltip that repeats the text (the whole of a text that may be cut) goes on repeating it.
    if (!m_text.isEmpty() && toolTip() == m_text)
        setToolTip(text);
    // Assigned after the tooltip check, which needs the old text to compare with.
    m_text = text;
    changed();
    // Announces whichever property the text is read through: the description when the label has a
    // name of its own, otherwise the name.
    QAccessibleEvent event(this, AccessibleKelvoLabel::isNamedApart(this) ? QAccessible::DescriptionChanged
                                                                          : QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString KelvoLabel::shownText() const
{
    return m_uppercase ? m_text.toUpper() : m_text;
}

void KelvoLabel::setColor(const KelvoColor &color)
{
    m_color = &color;
    update();
}

void KelvoLabel::setTextFont(const QFont &font)
{
    m_font = font;
    changed();
}

void KelvoLabel::setWrapping(bool wrap)
{
    m_wrap = wrap;
    // Wrapped text is as high as its lines at the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, wrap ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    changed();
}

void KelvoLabel::setMaximumLines(int lines)
{
    m_maximumLines = qMax(0, lines);
    changed();
}

void KelvoLabel::setMaximumTextWidth(int width)
{
    m_maximumTextWidth = qMax(0, width);
    changed();
}

void KelvoLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void KelvoLabel::setUppercase(bool uppercase, qreal letterSpacing)
{
    m_uppercase = uppercase;
    m_letterSpacing = letterSpacing;
    changed();
}

void KelvoLabel::changed()
{
    forgetLayout();
    updateGeometry();
    update();
}

void KelvoLabel::forgetLayout()
{
    m_naturalWidth.reset();
    m_linesAtWidth.reset();
}

QFont KelvoLabel::drawFont() const
{
    QFont font = m_font;
    // Spacing does not depend on the capitals: setUppercase(false, 2) still spaces the letters by
    // 2.
    if (m_letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    return font;
}

int KelvoLabel::lineHeight() const
{
    // Rounded up so that stacked lines keep their full height: 16.2 becomes 17.
    return int(std::ceil(QFontMetricsF(drawFont()).height()));
}

int KelvoLabel::naturalWidth() const
{
    if (m_naturalWidth)
        return *m_naturalWidth;
    // Measured by the same text layout that wraps the lines, so a label given its natural
    // width never breaks its last word onto a line of its own.
    const QFont font = drawFont();
    qreal widest = 0;
    // Each paragraph is measured alone and the widest one counts, since a newline always ends a
    // line when the text wraps.
    for (const QString &paragraph : shownText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the paragraph stays on one line; naturalTextWidth() then gives the
        // width really used.
        if (line.isValid())
            line.setLineWidth(1e6);
        layout.endLayout();
        widest = qMax(widest, line.isValid() ? line.naturalTextWidth() : 0.0);
    }
    m_naturalWidth = int(std::ceil(widest));
    return *m_naturalWidth;
}

int KelvoLabel::layoutWidth(int width) const
{
    return m_maximumTextWidth > 0 ? qMin(width, m_maximumTextWidth) : width;
}

void KelvoLabel::setElideMode(Qt::TextElideMode mode)
{
    if (m_elideMode == mode)
        return;
    m_elideMode = mode;
    // No updateGeometry() here: where the text is cut changes neither its natural width nor its
    // height.
    forgetLayout();
    update();
}

QStringList KelvoLabel::lines(int width) const
{
    // Only one width is remembered: asking for 200, 200 and 180 lays out at 200, reuses that, then
    // lays out at 180 and replaces it.
    if (!m_linesAtWidth || m_linesAtWidth->first != width)
        m_linesAtWidth.emplace(width, layOut(width));
    return m_linesAtWidth->second;
}

QStringList KelvoLabel::layOut(int width) const
{
    // A label that does not wrap ignores the line limit and the maximum text width.
    if (!m_wrap)
        return {QFontMetricsF(drawFont()).elidedText(shownText(), m_elideMode, width)};
    return wrapped(shownText(), drawFont(), layoutWidth(width), m_maximumLines);
}

QStringList KelvoLabel::wrapped(const QString &shown, const QFont &font, int width, int maximumLines)
{
    QString text = shown;
    // QTextLayout does not break at a newline character, only at a line separator. The swap is one
    // character for one, so positions stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    const int available = qMax(1, width);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine(), because it decides how much text
        // this line takes and where the next one starts.
        line.setLineWidth(available);
        // With a limit of 3 this is reached once two lines are stored; a limit of 0 never gets
        // here.
        if (maximumLines > 0 && result.size() == maximumLines - 1) {
            // The last line allowed: the rest of the text, cut to fit when it does not.
            const QString rest = text.mid(line.textStart()).simplified();
            // Trying to create one more line tells whether text is left over. rest has its line
            // breaks turned into spaces by simplified(), so it can be cut as a single line.
            const bool more = layout.createLine().isValid() || rest.size() > line.textLength();
            result << (more ? metrics.elidedText(rest, Qt::ElideRight, available)
                            : text.mid(line.textStart(), line.textLength()).trimmed());
            break;
        }
        result << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

QSize KelvoLabel::sizeHint() const
{
    const int natural = naturalWidth();
    if (!m_wrap)
        return {natural, lineHeight()};
    // With a natural width of 500 and a maximum of 200, the hint is 200 wide and as high as the
    // lines wrapped at 200.
    const int width = m_maximumTextWidth > 0 ? qMin(natural, m_maximumTextWidth) : natural;
    return {width, heightForWidth(width)};
}

QSize KelvoLabel::minimumSizeHint() const
{
    // A width of 0 lets a layout squeeze the label as far as it likes, with the text cut to fit.
    if (!m_wrap)
        return {0, lineHeight()};
    return {QFontMetrics(drawFont()).averageCharWidth() * 4, lineHeight()};
}

int KelvoLabel::heightForWidth(int width) const
{
    if (!m_wrap)
        return lineHeight();
    // At least one line high, even if the layout yields no lines.
    return qMax(1, int(lines(width).size())) * lineHeight();
}

void KelvoLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(drawFont());
    painter.setPen(m_color->color());
    const QStringList shown = lines(width());
    const int step = lineHeight();
    const int block = int(shown.size()) * step;
    int y = 0;
    // Three lines of 16 in a height of 60 start at 6; in a height of 40 they start at -4, so the
    // overflow is shared between top and bottom.
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - block) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - block;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : shown) {
        // The vertical alignment is already in y, so only the horizontal part is passed on. The
        // box spans the whole label, so right-aligned text meets the label's edge even when a
        // maximum width wrapped it narrower.
        painter.drawText(QRect(0, y, width(), step), int(horizontal | Qt::AlignVCenter), line);
        y += step;
    }
}
