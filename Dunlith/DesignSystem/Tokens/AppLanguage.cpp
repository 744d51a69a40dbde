/*
 * Translates the language choice to and from the preferences. apply() writes it as a list of one
 * code, and stored() turns whatever list it finds back into one of the three choices. Reading is
 * deliberately wider than writing: storedLanguages() accepts several value types, and the list may
 * hold codes that apply() does not write.
 */
#include "DesignSystem/Tokens/AppLanguage.h"

#include "Base/EnumText.h"
#include "Platform/Preferences.h"

#include <QSettings>

template <>
struct EnumTexts<AppLanguage::Value>
{
    static constexpr std::array table {
        std::pair {AppLanguage::System, "system"},
        std::pair {AppLanguage::English, "en"},
        std::pair {AppLanguage::French, "fr"},
    };
};

const QList<AppLanguage> &AppLanguage::allCases()
{
    static const QList<AppLanguage> cases{System, English, French};
    return cases;
}

std::optional<AppLanguage> AppLanguage::fromRaw(QStringView raw)
{
    // The leading :: picks the free template; the plain name would find this member function.
    if (const std::optional<Value> value = ::fromRaw<Value>(raw))
        return AppLanguage(*value);
    return std::nullopt;
}

QString AppLanguage::toRaw() const
{
    return ::toRaw<Value>(m_value);
}

void AppLanguage::apply(QSettings &preferences) const
{
    if (m_value == System)
        preferences.remove(preferenceKey());
    else
        preferences.setValue(preferenceKey(), QStringList{toRaw()});
}

AppLanguage AppLanguage::current()
{
    return stored(*Preferences::open());
}

AppLanguage AppLanguage::stored(const QSettings &preferences)
{
    const std::optional<QStringList> languages = storedLanguages(preferences);
    // A missing key, a value of an unusable type and an empty list all mean System.
    if (!languages || languages->isEmpty())
        return System;
    // Only the first code counts, and by its prefix: "fr-CA" gives French, "de" gives English.
    return languages->constFirst().startsWith(QLatin1String("fr")) ? French : English;
}

std::optional<QStringList> AppLanguage::storedLanguages(const QSettings &preferences)
{
    const QVariant value = preferences.value(preferenceKey());
    switch (value.typeId()) {
    case QMetaType::QString:
        // An empty value is an empty list in an INI file.
        return value.toString().isEmpty() ? QStringList() : QStringList{value.toString()};
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QVariantList: {
        QStringList codes;
        for (const QVariant &item : value.toList()) {
            // One item that is not text rejects the whole list, so stored() answers System.
            if (item.typeId() != QMetaType::QString)
                return std::nullopt;
            codes.append(item.toString());
        }
        return codes;
    }
    default:
        return std::nullopt;
    }
}
