/*
 * Paints a checkable button as a box with its label and asks for exactly the room those two need.
 * Clicks, keys and the checked state are left to QAbstractButton, and paintEvent() reads the state
 * afresh each time, so nothing has to be kept in step here.
 */
#include "DesignSystem/Components/KelvoCheckbox.h"

#include "DesignSystem/Components/ClickedToggleAccessible.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kBox = 15;
constexpr int kSpacing = 8;
} // namespace

KelvoCheckbox::KelvoCheckbox(const QString &label, KelvoCheckboxOptions options, QWidget *parent)
    : QAbstractButton(parent)
{
    ClickedToggleAccessible::installFor(staticMetaObject);
    setText(label);
    setCheckable(true);
    // Has to follow setCheckable(), because QAbstractButton ignores setChecked() on a button that
    // is not checkable.
    setChecked(options.checked);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KelvoPainting::followAppearance(this);
}

QSize KelvoCheckbox::sizeHint() const
{
    const QFontMetricsF metrics(KelvoFont::body());
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(text())));
    // A label 50.3 wide gives 15 + 8 + 51 = 74; an empty one leaves just the box at 15, without
    // the spacing.
    return {kBox + (text().isEmpty() ? 0 : kSpacing + textWidth),
            qMax(kBox, int(std::ceil(metrics.height())))};
}

void KelvoCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // The box is centred in the height, so it stays level with the label when the text is taller:
    // a height of 20 puts it at 2.5.
    const QRectF box(0, (height() - kBox) / 2.0, kBox, kBox);
    if (isChecked()) {
        KelvoPainting::fillShape(painter, box, 4, KelvoColor::accentStrong().color());
        SymbolImage::paint(painter, box, u"checkmark"_symbol, 9, Qt::white, SymbolImage::Weight::Bold);
    } else {
        KelvoPainting::fillShape(painter, box, 4, KelvoColor::surface().color(),
                                 KelvoColor::borderPrimary().color());
    }
    if (hasFocus())
        KelvoPainting::focusRing(painter, box, 4);
    painter.setFont(KelvoFont::body());
    painter.setPen(KelvoColor::textPrimary().color());
    painter.drawText(QRectF(kBox + kSpacing, 0, width() - kBox - kSpacing, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}
