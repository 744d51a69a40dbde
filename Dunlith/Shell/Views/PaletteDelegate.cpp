/*
 * Measures and draws palette rows straight from the model's roles, with no widget for each row.
 * The view takes a row's height from sizeHint() and later passes paint() a rectangle, so both must
 * test the same roles and add up the same fonts and margins. headerHeight() is the part they
 * share: one adds it to the height, the other skips it before drawing the command.
 */
#include "Shell/Views/PaletteDelegate.h"

#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Shell/Model/PaletteModel.h"

#include <QPainter>

namespace {
constexpr int padding = 16;
constexpr int vertical = 7;
constexpr int symbolFrame = 20;
constexpr int spacing = 12;
constexpr int headerTop = 12;
constexpr int headerBottom = 4;
} // namespace

int PaletteDelegate::headerHeight()
{
    // With a font 14 pixels high, this gives 12 + 14 + 4 = 30.
    return headerTop + QFontMetrics(KelvoFont::metadata()).height() + headerBottom;
}

QSize PaletteDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // With a body font of 17 pixels and a caption font of 14, a plain row is 17 + 14 = 31 high and
    // one with a subtitle 31 + 1 + 14 = 46.
    int height = QFontMetrics(KelvoFont::body()).height() + 2 * vertical;
    if (!index.data(PaletteModel::SubtitleRole).isNull())
        height += 1 + QFontMetrics(KelvoFont::caption()).height();
    if (index.data(PaletteModel::GroupStartRole).toBool())
        height += headerHeight();
    // The width is only a hint: paint() fits its text to the rectangle it receives.
    return {400, height};
}

void PaletteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter belongs to the view and is used for other rows too, so its font, pen and hints
    // are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRect row = option.rect;
    if (index.data(PaletteModel::GroupStartRole).toBool()) {
        // Taking both margins off the header's height leaves exactly the height of its font.
        const QRect header(row.left() + padding, row.top() + headerTop, row.width() - 2 * padding,
                           headerHeight() - headerTop - headerBottom);
        painter->setFont(KelvoFont::metadata());
        painter->setPen(KelvoColor::textTertiary().color());
        painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(PaletteModel::GroupRole).toString().toUpper());
        // Moves only the top edge, so the highlight and the command stay below the header. A row
        // 76 high with a header of 30 keeps 46 for the command.
        row.setTop(row.top() + headerHeight());
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    if (selected)
        painter->fillRect(row, KelvoColor::hover().color());
    const QRect content = row.adjusted(padding, vertical, -padding, -vertical);
    SymbolImage::paint(*painter, QRectF(content.left(), content.top(), symbolFrame, content.height()),
                       index.data(PaletteModel::SymbolRole).toString(), 13,
                       (selected ? KelvoColor::accent() : KelvoColor::textSecondary()).color());
    QRect texts = content.adjusted(symbolFrame + spacing, 0, 0, 0);
    if (selected) {
        const qreal side = SymbolImage::side(11);
        SymbolImage::paint(*painter, QRectF(texts.right() - side, content.top(), side, content.height()),
                           u"return"_symbol, 11, KelvoColor::textTertiary().color());
        // Reserves the return symbol and its gap before the text is shortened, so a long title
        // ends ahead of the symbol.
        texts.setRight(int(texts.right() - side - spacing));
    }
    painter->setFont(KelvoFont::body());
    painter->setPen(KelvoColor::textPrimary().color());
    // Read while the body font is set; the subtitle is placed from it after the font has changed.
    const int titleHeight = painter->fontMetrics().height();
    painter->drawText(QRect(texts.left(), texts.top(), texts.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      KelvoFormat::elidedLine(painter->fontMetrics(), index.data().toString(), texts.width()));
    const QVariant subtitle = index.data(PaletteModel::SubtitleRole);
    if (!subtitle.isNull()) {
        painter->setFont(KelvoFont::caption());
        painter->setPen(KelvoColor::textTertiary().color());
        // The one pixel between the lines is the same one that sizeHint() adds.
        painter->drawText(QRect(texts.left(), texts.top() + titleHeight + 1, texts.width(), painter->fontMetrics().height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          KelvoFormat::elidedLine(painter->fontMetrics(), subtitle.toString(), texts.width()));
    }
    painter->restore();
}
