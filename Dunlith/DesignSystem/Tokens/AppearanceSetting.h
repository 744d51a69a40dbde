#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class QSettings;

// The user's appearance choice, stored under the preference "appearance" as its raw value:
// follow the desktop ("system"), or always "light" or "dark".
class AppearanceSetting
{
public:
    enum Value { System, Light, Dark };

    constexpr AppearanceSetting(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const QList<AppearanceSetting> &allCases();
    // Exactly "system", "light" or "dark"; any other text (other capitals included) gives none.
    static std::optional<AppearanceSetting> fromRaw(QStringView raw);
    QString toRaw() const;
    // The picker's text, in the interface language.
    QString label() const;

    static QString preferenceKey() { return QStringLiteral("appearance"); }
    // The stored choice; a missing or unknown value reads as System and is left as it is.
    static AppearanceSetting stored(const QSettings &preferences);
    void store(QSettings &preferences) const;

private:
    Value m_value;
};

inline size_t qHash(AppearanceSetting setting, size_t seed = 0)
{
    return qHash(setting.toRaw(), seed);
}
