#pragma once

#include "DesignSystem/Tokens/AttributedText.h"

#include <QLabel>

class KelvoColor;

// Styled text (inline Markdown already parsed) in a font and colour token, wrapped across
// the width it gets, selectable with the mouse. Links are shown, never opened.
class MarkdownText : public QLabel
{
    Q_OBJECT
public:
    MarkdownText(const AttributedText &text, const QFont &font, const KelvoColor &color,
                 QWidget *parent = nullptr);

    void setAttributedText(const AttributedText &text);
    const AttributedText &attributedText() const { return m_text; }

private:
    void refreshColor();

    AttributedText m_text;
    const KelvoColor *m_color;
};
