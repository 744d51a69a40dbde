/*
 * Converts the appearance choice between its enum value, its stored text and its translated label.
 * The table supplies both the text store() writes and the text stored() recognises, so changing a
 * string there makes values saved earlier read as System. The label is for display and plays no
 * part in storage.
 */
#include "DesignSystem/Tokens/AppearanceSetting.h"

#include "Base/EnumText.h"

#include <QCoreApplication>
#include <QSettings>

template <>
struct EnumTexts<AppearanceSetting::Value>
{
    static constexpr std::array table {
        std::pair {AppearanceSetting::System, "system"},
        std::pair {AppearanceSetting::Light, "light"},
        std::pair {AppearanceSetting::Dark, "dark"},
    };
};

const QList<AppearanceSetting> &AppearanceSetting::allCases()
{
    static const QList<AppearanceSetting> cases{System, Light, Dark};
    return cases;
}

std::optional<AppearanceSetting> AppearanceSetting::fromRaw(QStringView raw)
{
    if (const std::optional<Value> value = ::fromRaw<Value>(raw))
        return AppearanceSetting(*value);
    return std::nullopt;
}

QString AppearanceSetting::toRaw() const
{
    return ::toRaw<Value>(m_value);
}

QString AppearanceSetting::label() const
{
    switch (m_value) {
    // Translated on each call, so a label fetched after a translator is installed uses it.
    case System: return QCoreApplication::translate("AppearanceSetting", "Automatic");
    case Light: return QCoreApplication::translate("AppearanceSetting", "Light");
    case Dark: return QCoreApplication::translate("AppearanceSetting", "Dark");
    }
    return {};
}

AppearanceSetting AppearanceSetting::stored(const QSettings &preferences)
{
    const QVariant value = preferences.value(preferenceKey());
    // A missing key gives an invalid QVariant, which also leaves here.
    if (value.typeId() != QMetaType::QString)
        return System;
    return fromRaw(value.toString()).value_or(System);
}

void AppearanceSetting::store(QSettings &preferences) const
{
    preferences.setValue(preferenceKey(), toRaw());
}
