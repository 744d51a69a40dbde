/*
 * Measures and paints memory cards from one set of layout helpers, so the height reported for a
 * row is the height its drawing fills. sizeHint(), paint() and updateEditorGeometry() get that
 * height through cachedHeight(), which measure() can fill ahead of time. cardHeight() and paint()
 * walk down the card in the same order with the same spacing, so a change to one needs the same
 * change in the other.
 */
#include "Pages/Projects/NodeCardDelegate.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "KelvoCore/KelvoNode.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Projects/NodeCard.h"
#include "Pages/Projects/NodeListModel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// The measures of NodeCard: its inner margin, the space between its lines, its corner.
constexpr int padding = 12;
constexpr int spacing = 8;
constexpr qreal radius = 10;

KelvoNode nodeAt(const QModelIndex &index)
{
    // An index without a memory yields a default-constructed node, since value() falls back to
    // that.
    return index.data(NodeListModel::MemoryRole).value<KelvoNode>();
}

QFont titleFont()
{
    QFont font = KelvoFont::body();
    font.setWeight(QFont::Medium);
    return font;
}

QString badgeSymbol(Reliability reliability)
{
    // Measuring and drawing both ask here, so the badge's size always accounts for the symbol it
    // is drawn with.
    return reliability == Reliability::Verified ? u"checkmark"_symbol : QString();
}

int headHeight(const KelvoNode &node)
{
    // The kind and the badge share one row, as tall as the taller of the two.
    return qMax(KelvoFont::lineHeight(KelvoFont::metadata()), Badge::naturalSize(title(node.reliability), badgeSymbol(node.reliability)).height());
}

// Text laid out in lines of a width, as the card's labels wrap it; lines are placed from 0.
std::unique_ptr<QTextLayout> wrapped(const QString &text, const QFont &font, int width,
                                     const QList<QTextLayout::FormatRange> &formats = {})
{
    QString shown = text;
    // QTextLayout breaks lines at the line separator, not at a newline. One character replaces one
    // character, so the positions in formats still fit.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // A line needs a positive width to take in text, so a very narrow card still gets its
        // lines.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// The title as the card's wrapped label draws it: whole lines of the font's height.
std::unique_ptr<QTextLayout> titleLines(const KelvoNode &node, int width)
{
    return wrapped(NodeCard::shownTitle(node), titleFont(), width);
}

int titleHeight(const QTextLayout &layout)
{
    // Counted in whole font lines rather than taken from the layout, because paint() steps down
    // the title by the same amount.
    return layout.lineCount() * KelvoFont::lineHeight(titleFont());
}

// The body as the card shows it, with the styles of its Markdown.
std::unique_ptr<QTextLayout> bodyLines(const KelvoNode &node, int width)
{
    const AttributedText text = KelvoFormat::markdown(NodeCard::shownBody(node));
    QList<QTextLayout::FormatRange> formats;
    // Each range starts where the previous run ended: runs of 5 and 3 characters give ranges
    // starting at 0 and 5. This relies on plainText() being the runs joined in order.
    int start = 0;
    for (const TextRun &run : text.runs) {
        formats.append({start, int(run.text.size()), KelvoFormat::textFormat(run)});
        start += int(run.text.size());
    }
    return wrapped(text.plainText(), KelvoFont::bodySmall(), width, formats);
}

int bodyHeight(const QTextLayout &layout)
{
    if (layout.lineCount() == 0)
        return 0;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    // Rounded up so that no fraction of the last line is lost: a line at 36 that is 17.5 high
    // gives 54.
    return int(std::ceil(last.y() + last.height()));
}

int textWidth(int cardWidth)
{
    return qMax(1, cardWidth - 2 * padding);
}

int availableWidth(const QStyleOptionViewItem &option)
{
    // The view's rows span its viewport; the size asked for before a row has a rectangle.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

bool isLastRow(const QModelIndex &index)
{
    return index.row() == index.model()->rowCount(index.parent()) - 1;
}

} // namespace

int NodeCardDelegate::cardHeight(const KelvoNode &node, int width)
{
    // With a head of 20, a title of 40, a body of 54 and a caption of 16, the sum is 12 + 20 + 8 +
    // 40 + 8 + 54 + 8 + 16 + 12 = 178. Without a body, its 54 and one spacing drop out, leaving
    // 116.
    const int inner = textWidth(width);
    int height = padding + headHeight(node) + spacing + titleHeight(*titleLines(node, inner));
    if (!node.body.isEmpty())
        height += spacing + bodyHeight(*bodyLines(node, inner));
    return height + spacing + KelvoFont::lineHeight(KelvoFont::caption()) + padding;
}

void NodeCardDelegate::measure(const KelvoNode &node, int width) const
{
    cachedHeight(node, width);
}

int NodeCardDelegate::cachedHeight(const KelvoNode &node, int width) const
{
    const auto found = m_heights.constFind(node.id);
    // One entry is kept per id, so another width measures again and replaces it. The text is not
    // compared: an id has to keep its text for as long as its entry is used.
    if (found != m_heights.constEnd() && found->width == width)
        return found->height;
    const int height = cardHeight(node, width);
    m_heights.insert(node.id, {width, height});
    return height;
}

QSize NodeCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = availableWidth(option);
    // The gap belongs to the row, not to the card: a card of 178 makes a row of 190, or 178 when
    // it is last.
    return {width, cachedHeight(nodeAt(index), width) + (isLastRow(index) ? 0 : gap)};
}

void NodeCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const KelvoNode node = nodeAt(index);
    // The card's own height is used instead of the row's, which leaves the gap below it unpainted.
    const QRect card(option.rect.topLeft(), QSize(option.rect.width(), cachedHeight(node, option.rect.width())));
    const int left = card.left() + padding;
    const int width = textWidth(card.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(*painter, card, radius, KelvoColor::surface().color(), KelvoColor::borderSecondary().color());

    int y = card.top() + padding;
    const int head = headHeight(node);
    const QString badgeText = title(node.reliability);
    const QSize badge = Badge::naturalSize(badgeText, badgeSymbol(node.reliability));
    // Flush right and centred in the head: a badge of 16 in a head of 20 starts 2 lower.
    Badge::draw(*painter, QRect(QPoint(left + width - badge.width(), y + (head - badge.height()) / 2), badge), badgeText,
                ReliabilityBadge::toneFor(node.reliability), badgeSymbol(node.reliability));
    painter->setFont(KelvoFont::metadata());
    painter->setPen(KelvoColor::textTertiary().color());
    // The kind gets what the badge leaves, and never a negative width on a narrow card.
    const int kindWidth = qMax(0, width - badge.width() - spacing);
    painter->drawText(QRect(left, y, kindWidth, head), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(KelvoFont::metadata()).elidedText(title(node.kind).toUpper(), Qt::ElideRight, kindWidth));
    y += head + spacing;

    const std::unique_ptr<QTextLayout> titleText = titleLines(node, width);
    painter->setFont(titleFont());
    painter->setPen(KelvoColor::textPrimary().color());
    // Each line centred in a whole line of the font's height, as the card's label draws it.
    const int titleLine = KelvoFont::lineHeight(titleFont());
    for (int i = 0; i < titleText->lineCount(); ++i) {
        const QTextLine line = titleText->lineAt(i);
        // A wrapped line includes the space or separator it broke at, which trimming keeps out of
        // the drawing.
        painter->drawText(QRect(left, y + i * titleLine, width, titleLine), Qt::AlignLeft | Qt::AlignVCenter,
                          titleText->text().mid(line.textStart(), line.textLength()).trimmed());
    }
    y += titleHeight(*titleText) + spacing;

    if (!node.body.isEmpty()) {
        const std::unique_ptr<QTextLayout> body = bodyLines(node, width);
        painter->setPen(KelvoColor::textSecondary().color());
        // The layout brings its own font, so only the pen is set; it colours the text whose format
        // names no colour.
        body->draw(painter, QPointF(left, y));
        y += bodyHeight(*body) + spacing;
    }

    const QFontMetrics caption(KelvoFont::caption());
    painter->setFont(KelvoFont::caption());
    painter->setPen(KelvoColor::textTertiary().color());
    painter->drawText(QRect(left, y, width, KelvoFont::lineHeight(KelvoFont::caption())), Qt::AlignLeft | Qt::AlignVCenter,
                      caption.elidedText(NodeCard::footer(node), Qt::ElideRight, width));
    painter->restore();
}

QWidget *NodeCardDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The card is a child of the given parent and keeps its own node, so it does not depend on the
    // index afterwards.
    return new NodeCard(nodeAt(index), parent);
}

void NodeCardDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // The same rectangle as in paint(), so the widget covers the painted card exactly and leaves
    // the gap free.
    editor->setGeometry(
        QRect(option.rect.topLeft(), QSize(option.rect.width(), cachedHeight(nodeAt(index), option.rect.width()))));
}
