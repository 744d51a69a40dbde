#include "Pages/Extensions/PageText.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

KelvoLabel *plainText(const QString &text, const QFont &font, const KelvoColor &color)
{
    return new KelvoLabel(text, font, color);
}

KelvoLabel *wrappedText(const QString &text, const QFont &font, const KelvoColor &color)
{
    KelvoLabel *label = plainText(text, font, color);
    label->setWrapping(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

KelvoLabel *sectionHeading(const QString &text)
{
    KelvoLabel *heading = plainText(text, KelvoFont::metadata(), KelvoColor::textTertiary());
    heading->setUppercase(true, 0.5);
    return heading;
}
