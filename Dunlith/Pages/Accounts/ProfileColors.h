#pragma once

#include "Accounts/ProfileColor.h"

#include <QColor>
#include <QCoreApplication>
#include <QString>

// How an account colour shows: its display colour (the one table the launcher icons use
// too) and its name.
class ProfileColors
{
    Q_DECLARE_TR_FUNCTIONS(ProfileColors)

public:
    ProfileColors() = delete;

    static QColor color(ProfileColor color);
    static QString label(ProfileColor color);
};
