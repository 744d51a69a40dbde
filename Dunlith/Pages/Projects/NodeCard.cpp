#include "Pages/Projects/NodeCard.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Projects/TextLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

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
    : KelvoSurface(10, KelvoColor::surface(), 12, parent)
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
    layout->addWidget(wrappedLabel(node.title, titleFont, KelvoColor::textPrimary()));
    if (!node.body.isEmpty()) {
        m_body = markdownLabel(shownBody(node));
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
