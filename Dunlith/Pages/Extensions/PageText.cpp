/*
 * Builds the labels and notes used for page text. The two wrapping helpers give up their own
 * width, so the container decides how wide they are and the text adapts in height.
 */
#include "Pages/Extensions/PageText.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/MarkdownText.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

KelvoLabel *plainText(const QString &text, const QFont &font, const KelvoColor &color)
{
    return new KelvoLabel(text, font, color);
}

KelvoLabel *wrappedText(const QString &text, const QFont &font, const KelvoColor &color)
{
    KelvoLabel *label = plainText(text, font, color);
    label->setWrapping(true);
    // Ignored makes a layout disregard the label's preferred width, so a long text cannot push the
    // container wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

MarkdownText *markdownNote(const QString &markdown, const QFont &font, const KelvoColor &color)
{
    auto *note = new MarkdownText(KelvoFormat::markdown(markdown), font, color);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A newly made policy has height-for-width off and replaces the note's whole policy, so it is
    // switched on here.
    policy.setHeightForWidth(true);
    note->setSizePolicy(policy);
    return note;
}

KelvoLabel *sectionHeading(const QString &text)
{
    KelvoLabel *heading = plainText(text, KelvoFont::metadata(), KelvoColor::textTertiary());
    heading->setUppercase(true, 0.5);
    return heading;
}
