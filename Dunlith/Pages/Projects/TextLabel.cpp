#include "Pages/Projects/TextLabel.h"

KelvoLabel *textLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    return new KelvoLabel(text, font, color, parent);
}

KelvoLabel *wrappedLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    KelvoLabel *label = textLabel(text, font, color, parent);
    label->setWrapping(true);
    return label;
}
