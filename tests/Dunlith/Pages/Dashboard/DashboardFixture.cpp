/*
 * Turns a widget into the list of texts it shows, with marks for the kind of component: labels
 * stand bare, badges in [ ], status indicators in ( ) and buttons in < >.
 */
#include "DashboardFixture.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/StatusIndicator.h"

QStringList shownTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QWidget *child : widget->findChildren<QWidget *>()) {
        // isHidden and not isVisible: children of a widget that was never shown are not visible,
        // yet they are not hidden.
        if (child->isHidden())
            continue;
        if (const auto *label = qobject_cast<const KelvoLabel *>(child))
            texts.append(label->shownText());
        else if (const auto *badge = qobject_cast<const Badge *>(child))
            texts.append(QStringLiteral("[%1]").arg(badge->shownText()));
        else if (const auto *status = qobject_cast<const StatusIndicator *>(child))
            texts.append(QStringLiteral("(%1)").arg(status->text()));
        else if (const auto *button = qobject_cast<const KelvoButton *>(child))
            texts.append(QStringLiteral("<%1>").arg(button->text()));
    }
    return texts;
}
