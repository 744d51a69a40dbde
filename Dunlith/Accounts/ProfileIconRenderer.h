#pragma once

#include "Accounts/ProfileColor.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Draws an account's icon: a rounded tile in the account's colour with the account's
// symbol on it. The launcher generator asks it for each size it writes; the drawing needs
// Qt Gui, which the accounts library does not link, so the application hands it one.
class ProfileIconRenderer
{
public:
    virtual ~ProfileIconRenderer() = default;

    // A PNG image `pixels` wide and high; nothing when it cannot be drawn.
    virtual std::optional<QByteArray> png(ProfileColor color, const QString &symbol, int pixels) const = 0;
};
