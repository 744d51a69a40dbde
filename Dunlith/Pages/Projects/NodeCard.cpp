/*
 * Draws one memory node as a card: kind and reliability on top, then the title, the body if there
 * is one, and a footer. footer() and shownBody() serve both the widgets and description(), so the
 * two give the same excerpt and footer. A press on the body label is seen through an event filter
 * and raised as pressed().
 */
#include "Pages/Projects/NodeCard.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Projects/TextLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shared by the surface and the focus ring, so the ring follows the card's corners.
constexpr qreal cardRadius = 10;

QLabel *markdownLabel(const QString &markdown)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setText(KelvoFormat::markdown(markdown).toHtml());
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(KelvoFont::bodySmall());
    // Its own role: in a list view's viewport the inherited one would be the view's text colour.
    label->setForegroundRole(QPalette::WindowText);
    // Run once now and handed on for later changes of appearance, as a palette holds a fixed
    // colour rather than the token.
    auto recolor = [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, KelvoColor::textSecondary().color());
        label->setPalette(palette);
    };
    recolor();
    KelvoPainting::followAppearance(label, recolor);
    return label;
}

} // namespace

NodeCard::NodeCard(const KelvoNode &node, QWidget *parent)
    : KelvoSurface(cardRadius, KelvoColor::surface(), 12, parent)
    , m_node(node)
{
    QVBoxLayout *layout = contentLayout();
    layout->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    KelvoLabel *kind = textLabel(title(node.kind), KelvoFont::metadata(), KelvoColor::textTertiary());
    kind->setUppercase(true);
    head->addWidget(kind);
    head->addStretch(1);
    head->addWidget(new ReliabilityBadge(node.reliability));
    layout->addLayout(head);

    QFont titleFont = KelvoFont::body();
    titleFont.setWeight(QFont::Medium);
    layout->addWidget(wrappedLabel(shownTitle(node), titleFont, KelvoColor::textPrimary()));
    if (!node.body.isEmpty()) {
        m_body = markdownLabel(shownBody(node));
        // The press that starts a selection is the label's own.
        m_body->installEventFilter(this);
        layout->addWidget(m_body);
    }
    layout->addWidget(textLabel(footer(node), KelvoFont::caption(), KelvoColor::textTertiary()));
}

QString NodeCard::footer(const KelvoNode &node)
{
    return tr("%1 · updated %2").arg(node.source, KelvoFormat::relative(node.updatedAt));
}

QString NodeCard::shownBody(const KelvoNode &node)
{
    return textExcerpt(node.body);
}

QString NodeCard::shownTitle(const KelvoNode &node)
{
    return textExcerpt(node.title);
}

// Unlike on the card, the body's markup is turned into plain text here. The first line joins kind,
// reliability and footer with dots; a node without a body gives that line alone.
QString NodeCard::description(const KelvoNode &node)
{
    QString text = title(node.kind) + QStringLiteral(" · ") + title(node.reliability) + QStringLiteral(" · ") + footer(node);
    if (!node.body.isEmpty())
        text += u'\n' + KelvoFormat::markdown(shownBody(node)).plainText();
    return text;
}

// Only a real change asks for a repaint.
void NodeCard::setShowsFocus(bool shows)
{
    if (m_showsFocus == shows)
        return;
    m_showsFocus = shows;
    update();
}

// The filter only watches: the event still goes on to the base class, so the label can get its
// press and start a selection.
bool NodeCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        emit pressed();
    return KelvoSurface::eventFilter(watched, event);
}

void NodeCard::paintEvent(QPaintEvent *event)
{
    KelvoSurface::paintEvent(event);
    if (!m_showsFocus)
        return;
    // The ring is painted after the surface so that it lies on top.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::focusRing(painter, QRectF(rect()), cardRadius);
}
