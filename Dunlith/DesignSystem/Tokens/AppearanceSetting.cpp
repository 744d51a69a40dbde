#include "DesignSystem/Tokens/AppearanceSetting.h"

#include <QCoreApplication>
#include <QSettings>

const QList<AppearanceSetting> &AppearanceSetting::allCases()
{
    static const QList<AppearanceSetting> cases{System, Light, Dark};
    return cases;
}

std::optional<AppearanceSetting> AppearanceSetting::fromRaw(QStringView raw)
{
    for (AppearanceSetting setting : allCases()) {
        if (raw == setting.toRaw())
            return setting;
    }
    return std::nullopt;
}

QString AppearanceSetting::toRaw() const
{
    switch (m_value) {
    case System: return QStringLiteral("system");
    case Light: return QStringLiteral("light");
    case Dark: return QStringLiteral("dark");
    }
    return {};
}

QString AppearanceSetting::label() const
{
    switch (m_value) {
    case System: return QCoreApplication::translate("AppearanceSetting", "Automatic");
    case Light: return QCoreApplication::translate("AppearanceSetting", "Light");
    case Dark: return QCoreApplication::translate("AppearanceSetting", "Dark");
    }
    return {};
}

AppearanceSetting AppearanceSetting::stored(const QSettings &preferences)
{
    const QVariant value = preferences.value(preferenceKey());
    if (value.typeId() != QMetaType::QString)
        return System;
    return fromRaw(value.toString()).value_or(System);
}

void AppearanceSetting::store(QSettings &preferences) const
{
    preferences.setValue(preferenceKey(), toRaw());
}
