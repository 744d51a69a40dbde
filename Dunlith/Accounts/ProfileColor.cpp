#include "Accounts/ProfileColor.h"

QString toRaw(ProfileColor color)
{
    switch (color) {
    case ProfileColor::orange: return QStringLiteral("orange");
    case ProfileColor::red: return QStringLiteral("red");
    case ProfileColor::pink: return QStringLiteral("pink");
    case ProfileColor::purple: return QStringLiteral("purple");
    case ProfileColor::indigo: return QStringLiteral("indigo");
    case ProfileColor::blue: return QStringLiteral("blue");
    case ProfileColor::teal: return QStringLiteral("teal");
    case ProfileColor::green: return QStringLiteral("green");
    case ProfileColor::yellow: return QStringLiteral("yellow");
    case ProfileColor::graphite: return QStringLiteral("graphite");
    }
    return {};
}

std::optional<ProfileColor> profileColorFromRaw(const QString &raw)
{
    for (ProfileColor color : allProfileColors()) {
        if (toRaw(color) == raw)
            return color;
    }
    return std::nullopt;
}

const QList<ProfileColor> &allProfileColors()
{
    static const QList<ProfileColor> all {ProfileColor::orange, ProfileColor::red,    ProfileColor::pink,
                                          ProfileColor::purple, ProfileColor::indigo, ProfileColor::blue,
                                          ProfileColor::teal,   ProfileColor::green,  ProfileColor::yellow,
                                          ProfileColor::graphite};
    return all;
}
