/*
 * Paints list items as cards of one fixed height, working from the card's top down: header,
 * description, footer. Texts and shapes are drawn directly, while the badge and the status come
 * from a few widgets the delegate owns and renders into each card in turn. cardHeight and paint
 * add up the same paddings, gaps and line heights, so a change to one has to be made in the other.
 */
#include "Pages/Extensions/ExtensionCardDelegate.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Extensions/ExtensionListModel.h"
#include "Pages/Extensions/ExtensionSymbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int padding = 16;
constexpr int gap = 8;
// Within the gap, so the ring of the focused card is never cut by its neighbours.
constexpr int focusOutset = 3;
constexpr int tile = 28;

QFont nameFont()
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}

// The taller of the tile and the two text lines with 1 pixel between them, so larger fonts make
// the header grow.
int headerHeight()
{
    return std::max(tile, KelvoFont::lineHeight(nameFont()) + 1 + KelvoFont::lineHeight(KelvoFont::caption()));
}

// At most two lines of the text, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The space at which a line breaks belongs to that line, so it is trimmed off.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        // When text is left over after the second line, the whole rest is elided and not just the
        // part that fitted. That is what makes it too long for the width and brings in the
        // ellipsis.
        if (lines.size() == 2 && line.textStart() + line.textLength() < text.size())
            lines.last() = QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

// The widget is in no window and no layout, so it is given its size here before each drawing.
// DrawChildren alone leaves out the window background, which would otherwise cover the card around
// it.
void drawWidget(QPainter *painter, QWidget *widget, QPointF at)
{
    widget->resize(widget->sizeHint());
    painter->save();
    painter->translate(at);
    widget->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();
}

} // namespace

// One widget for each look is enough for all cards, because painting uses them one after another.
// They have no parent and belong to the unique pointers.
ExtensionCardDelegate::ExtensionCardDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_badge(std::make_unique<Badge>(tr("Kelvo AI"), KelvoTone::accent))
    , m_enabled(std::make_unique<StatusIndicator>(tr("Enabled"), KelvoTone::success))
    , m_disabled(std::make_unique<StatusIndicator>(tr("Disabled"), KelvoTone::neutral))
{
}

// Defined here because the header only declares Badge and StatusIndicator, and a unique_ptr needs
// the full type to delete its object.
ExtensionCardDelegate::~ExtensionCardDelegate() = default;

// Room for two description lines is counted whatever the text, so all cards are equally high and
// sizeHint need not look at the item.
int ExtensionCardDelegate::cardHeight()
{
    return padding + headerHeight() + gap + 2 * KelvoFont::lineHeight(KelvoFont::bodySmall()) + gap
           + KelvoFont::lineHeight(KelvoFont::bodySmall()) + padding;
}

QString ExtensionCardDelegate::footer(const QString &scope, const std::optional<QString> &version)
{
    return version ? scope + QStringLiteral(" \u00B7 v") + *version : scope;
}

// The item's rectangle holds the card and half of the spacing around it on each side.
QSize ExtensionCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The gap is added above and below, which leaves 8 + 8 = 16 between the cards of two adjoining
    // rows.
    return {option.rect.width(), cardHeight() + 2 * gap};
}

void ExtensionCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ExtensionItem item = index.data(ExtensionListModel::ItemRole).value<ExtensionItem>();
    const QRectF card = QRectF(option.rect).adjusted(gap, gap, -gap, -gap);
    // An unset id equals no item's id, not even an empty one, so no card is marked then.
    const bool selected = m_selectedId == item.id;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(*painter, card, 14, KelvoColor::surface().color(),
                             selected ? KelvoColor::accent().color() : KelvoColor::borderSecondary().color(),
                             selected ? 1.5 : 1.0);
    // The card the keyboard is on: a ring just outside it, apart from the selected card's border.
    if (option.state & QStyle::State_HasFocus)
        KelvoPainting::focusRing(*painter, card.adjusted(-focusOutset, -focusOutset, focusOutset, focusOutset),
                                 14 + focusOutset);

    const qreal left = card.left() + padding;
    const qreal right = card.right() - padding;
    qreal y = card.top() + padding;
    const int header = headerHeight();
    const QRectF tileRect(left, y + (header - tile) / 2.0, tile, tile);
    KelvoPainting::fillShape(*painter, tileRect, 6, KelvoColor::accentSubtle().color());
    SymbolImage::paint(*painter, tileRect, kindSymbol(item.kind), 13, KelvoColor::accent().color());

    // The texts end at the right padding or, beside a badge, one gap before it, so a long name is
    // elided and never runs under the badge.
    qreal textRight = right;
    if (item.managedByKelvo) {
        const QSize badge = m_badge->sizeHint();
        textRight -= badge.width() + gap;
        drawWidget(painter, m_badge.get(), QPointF(right - badge.width(), y + (header - badge.height()) / 2.0));
    }
    const qreal textLeft = tileRect.right() + gap;
    // Held at zero for a card too narrow for tile and badge, where the difference would be
    // negative.
    const qreal textWidth = std::max<qreal>(0, textRight - textLeft);
    const int nameHeight = KelvoFont::lineHeight(nameFont());
    // Centres the block of name, 1 pixel and kind within the header, as the tile and the badge are
    // centred.
    const qreal textTop = y + (header - nameHeight - 1 - KelvoFont::lineHeight(KelvoFont::caption())) / 2.0;
    painter->setFont(nameFont());
    painter->setPen(KelvoColor::textPrimary().color());
    painter->drawText(QRectF(textLeft, textTop, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(nameFont()).elidedText(item.name, Qt::ElideRight, textWidth));
    painter->setFont(KelvoFont::caption());
    painter->setPen(KelvoColor::textTertiary().color());
    painter->drawText(QRectF(textLeft, textTop + nameHeight + 1, textWidth, KelvoFont::lineHeight(KelvoFont::caption())),
                      Qt::AlignLeft | Qt::AlignVCenter, singular(item.kind));
    y += header + gap;

    const int small = KelvoFont::lineHeight(KelvoFont::bodySmall());
    const QString description = item.description.isEmpty() ? tr("No description.") : item.description;
    painter->setFont(KelvoFont::bodySmall());
    painter->setPen(KelvoColor::textSecondary().color());
    for (const QString &line : twoLines(description, KelvoFont::bodySmall(), right - left)) {
        painter->drawText(QRectF(left, y, right - left, small), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += small;
    }
    // Counted again from the card's top and not from where the description ended. After a one-line
    // description the footer would otherwise sit a line higher than on the neighbouring cards.
    y = card.top() + padding + header + gap + 2 * small + gap;

    StatusIndicator *status = item.enabled ? m_enabled.get() : m_disabled.get();
    const QSize statusSize = status->sizeHint();
    drawWidget(painter, status, QPointF(right - statusSize.width(), y + (small - statusSize.height()) / 2.0));
    // The status is placed first and keeps its full width; the footer gets what is left and is
    // elided to it.
    const qreal footerWidth = std::max<qreal>(0, right - statusSize.width() - gap - left);
    painter->setFont(KelvoFont::caption());
    painter->setPen(KelvoColor::textTertiary().color());
    painter->drawText(QRectF(left, y, footerWidth, small), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(KelvoFont::caption())
                          .elidedText(footer(item.scope, item.version), Qt::ElideRight, footerWidth));
    // Undoes the pen, font and render hint set above, since the view goes on to use the same
    // painter for the next item.
    painter->restore();
}
