/*
 * Draws the path itself, shortened, while the field has no focus, and leaves painting to QLineEdit
 * once it has; text() holds the whole path throughout. shownText and paintEvent take off the same
 * margin, so the text is shortened to the box it is drawn in.
 */
#include "Pages/Settings/PathField.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QPainter>

namespace {
// QLineEdit's own inner margin on each side of its text.
constexpr int textMargin = 2;
} // namespace

PathField::PathField(const QString &path, QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setFont(KelvoFont::body());
    setMinimumWidth(120);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setPath(path);
    // The palette holds a resolved colour, so this has to run again when the appearance changes.
    const auto colour = [this] {
        QPalette shades = palette();
        shades.setColor(QPalette::Base, Qt::transparent);
        shades.setColor(QPalette::Text, KelvoColor::textSecondary().color());
        setPalette(shades);
    };
    colour();
    KelvoPainting::followAppearance(this, colour);
}

void PathField::setPath(const QString &path)
{
    setText(path);
    setToolTip(path);
    // setText leaves the cursor at the end, which would scroll a long path to its tail on focus.
    setCursorPosition(0);
    updateGeometry();
}

QString PathField::shownText() const
{
    const QRect box = contentsRect().adjusted(textMargin, 0, -textMargin, 0);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, box.width());
}

QSize PathField::sizeHint() const
{
    const QMargins frame = contentsMargins() + textMargins();
    // A text 200 pixels wide without further margins asks for 200 + 4 + 1 = 205; shownText takes
    // off 4 and has 201, so nothing is cut.
    const int wanted = fontMetrics().horizontalAdvance(text()) + 2 * textMargin + frame.left() + frame.right() + 1;
    return {qMax(minimumWidth(), wanted), QLineEdit::sizeHint().height()};
}

void PathField::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(contentsRect().adjusted(textMargin, 0, -textMargin, 0), int(alignment()), shownText());
}
