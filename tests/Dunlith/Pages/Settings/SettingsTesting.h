#pragma once

#include "DesignSystem/Components/KelvoLabel.h"

#include <QAccessible>
#include <QWidget>

namespace SettingsTesting {

// The value shown beside a row's label; empty when there is no such row.
inline QString valueOf(const QWidget *section, const QString &label)
{
    for (const KelvoLabel *value : section->findChildren<KelvoLabel *>()) {
        if (value->accessibleName() == label)
            return value->text();
    }
    return {};
}

// What assistive technology reads of the value beside a row's label: its name and its
// description, after a colon.
inline QString spokenValueOf(const QWidget *section, const QString &label)
{
    for (KelvoLabel *value : section->findChildren<KelvoLabel *>()) {
        if (value->accessibleName() == label) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(value);
            return accessible->text(QAccessible::Name) + QStringLiteral(": ") + accessible->text(QAccessible::Description);
        }
    }
    return {};
}

// Whether some label of the section shows exactly this text, visible or not.
inline const KelvoLabel *labelShowing(const QWidget *section, const QString &text)
{
    for (const KelvoLabel *label : section->findChildren<KelvoLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace SettingsTesting
