#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QString>

// One row of the top bar's notifications. The id names the condition, so a row keeps its
// identity while its message changes. The message is shown as it is.
struct ShellNotification
{
    QString id {};
    QString title {};
    QString message {};
    KelvoTone tone = KelvoTone::neutral;

    friend bool operator==(const ShellNotification &, const ShellNotification &) = default;
};
