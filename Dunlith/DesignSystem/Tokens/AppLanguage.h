#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QSettings;

// The interface language the user chose. Stored as the preference "AppleLanguages" (a list
// of language codes, as the platform keeps it); the shown language changes at the next start.
class AppLanguage
{
public:
    enum Value { System, English, French };

    constexpr AppLanguage(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static QString preferenceKey() { return QStringLiteral("AppleLanguages"); }

    // System, English, French: the order the settings picker shows.
    static const QList<AppLanguage> &allCases();
    // Exactly "system", "en" or "fr"; any other text gives none.
    static std::optional<AppLanguage> fromRaw(QStringView raw);
    QString toRaw() const;

    // English stores ["en"], French ["fr"]; System removes the key. Nothing else changes.
    void apply(QSettings &preferences) const;

    // The choice as stored in the application's preferences.
    static AppLanguage current();
    static AppLanguage stored(const QSettings &preferences);

    // The stored language list; none when the key is missing or does not hold texts.
    // INI files cannot tell a list of one code from a single text, so one text reads as a
    // list of one.
    static std::optional<QStringList> storedLanguages(const QSettings &preferences);

private:
    Value m_value;
};

inline size_t qHash(AppLanguage language, size_t seed = 0)
{
    return qHash(language.toRaw(), seed);
}
