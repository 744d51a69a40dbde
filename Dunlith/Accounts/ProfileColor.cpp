/*
 * Ties each account colour to its raw text through one table, which the shared enum templates use
 * for both directions and for the list of cases.
 */
#include "Accounts/ProfileColor.h"

#include "Base/EnumText.h"

template <>
struct EnumTexts<ProfileColor>
{
    static constexpr std::array table {
        std::pair {ProfileColor::orange, "orange"}, std::pair {ProfileColor::red, "red"},
        std::pair {ProfileColor::pink, "pink"},     std::pair {ProfileColor::purple, "purple"},
        std::pair {ProfileColor::indigo, "indigo"}, std::pair {ProfileColor::blue, "blue"},
        std::pair {ProfileColor::teal, "teal"},     std::pair {ProfileColor::green, "green"},
        std::pair {ProfileColor::yellow, "yellow"}, std::pair {ProfileColor::graphite, "graphite"},
    };
};

QString toRaw(ProfileColor color)
{
    // The explicit template argument selects the template from EnumText.h. A plain toRaw(color)
    // would prefer this non-template function and call itself without end.
    return toRaw<ProfileColor>(color);
}

std::optional<ProfileColor> profileColorFromRaw(const QString &raw)
{
    return fromRaw<ProfileColor>(raw);
}

const QList<ProfileColor> &allProfileColors()
{
    static const QList<ProfileColor> all = allCasesList<ProfileColor>();
    return all;
}
