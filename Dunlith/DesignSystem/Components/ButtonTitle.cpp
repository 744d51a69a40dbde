/*
 * Gives a button its literal title, clearing the shortcut that setText derives from an &.
 */
#include "DesignSystem/Components/ButtonTitle.h"

#include <QAbstractButton>
#include <QKeySequence>

void ButtonTitle::set(QAbstractButton *button, const QString &title)
{
    button->setText(title);
    button->setShortcut(QKeySequence());
    button->setAccessibleName(title);
}
