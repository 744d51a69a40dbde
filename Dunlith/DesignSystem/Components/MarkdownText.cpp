/*
 * Feeds a QLabel from two sides: the text as HTML through setAttributedText(), the colour through
 * the palette in refreshColor(), which is also the callback given to followAppearance().
 */
#include "DesignSystem/Components/MarkdownText.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"

// Only the token's address is kept, not a copy, so the token must outlive the label.
MarkdownText::MarkdownText(const AttributedText &text, const QFont &font, const KelvoColor &color, QWidget *parent)
    : QLabel(parent), m_color(&color)
{
    setFont(font);
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttributedText(text);
    refreshColor();
    KelvoPainting::followAppearance(this, [this] { refreshColor(); });
}

void MarkdownText::setAttributedText(const AttributedText &text)
{
    m_text = text;
    setText(text.toHtml());
}

void MarkdownText::refreshColor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color->color());
    palette.setColor(QPalette::Text, m_color->color());
    setPalette(palette);
}
