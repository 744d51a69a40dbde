/*
 * Turns an account into its profiles.json object and back, and supplies the icon names and the
 * hash. Reading goes through small helpers that each check one value. The first value that does
 * not fit ends in fail(), which throws, so fromJson() gives a complete account or none at all.
 * Writing mirrors this: enum values go out as their raw text, the id through UuidText and dates
 * through writeDate().
 */
#include "Accounts/Profile.h"

#include "Base/InternetDateTime.h"
#include "Accounts/ProfileStoreError.h"
#include "Base/UuidText.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QJsonValue>

namespace {

const QLatin1String kId("id"), kName("name"), kProvider("provider"), kColor("color"),
    kSymbol("symbol"), kCreatedAt("createdAt"), kLastUsedAt("lastUsedAt");

// Never returns, so code after a failed check can use the value without an else branch. `why`
// completes the sentence, as in "An account in profiles.json is invalid: “name” is missing."
[[noreturn]] void fail(const QString &why)
{
    throw ProfileStoreError(QCoreApplication::translate("Profile", "An account in profiles.json is invalid: %1").arg(why));
}

// 12:00:00.900 is written as 12:00:00Z, so an account read back can differ under operator== from
// the one that was saved.
QString writeDate(const QDateTime &date)
{
    // Qt::ISODate leaves out the milliseconds: whole seconds with a trailing "Z".
    return date.toUTC().toString(Qt::ISODate);
}

QDateTime readDate(const QJsonValue &value, QLatin1String key)
{
    // toString() gives an empty string for a value of another type; checking first reports the
    // wrong type instead of a badly written date.
    if (!value.isString())
        fail(QCoreApplication::translate("Profile", "“%1” is not a date.").arg(key));
    const auto date = InternetDateTime::parse(value.toString());
    if (!date)
        fail(QCoreApplication::translate("Profile", "“%1” is not an ISO 8601 date: %2").arg(key, value.toString()));
    return *date;
}

QString readString(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    // An absent key and null are reported as missing, a number or an object as not a text. An
    // empty string passes.
    if (!value.isString())
        fail(value.isUndefined() || value.isNull() ? QCoreApplication::translate("Profile", "“%1” is missing.").arg(key)
                                                   : QCoreApplication::translate("Profile", "“%1” is not a text.").arg(key));
    return value.toString();
}

// An optional key: absent and null both give nothing.
std::optional<QString> readOptionalString(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Goes through readString() so that a key that is present with the wrong type still throws: a
    // number under "color" is an error, not a reason to use the default.
    return readString(object, key);
}

} // namespace

const QStringList &Profile::symbols()
{
    static const QStringList all {
        QStringLiteral("person.fill"),      QStringLiteral("briefcase.fill"),
        QStringLiteral("house.fill"),       QStringLiteral("graduationcap.fill"),
        QStringLiteral("star.fill"),        QStringLiteral("bolt.fill"),
        QStringLiteral("flame.fill"),       QStringLiteral("leaf.fill"),
        QStringLiteral("heart.fill"),       QStringLiteral("moon.fill"),
        QStringLiteral("sparkles"),         QStringLiteral("globe.europe.africa.fill"),
        QStringLiteral("building.2.fill"),  QStringLiteral("hammer.fill"),
        QStringLiteral("paintbrush.fill"),  QStringLiteral("book.fill"),
        QStringLiteral("cpu.fill"),         QStringLiteral("gamecontroller.fill"),
        QStringLiteral("airplane"),         QStringLiteral("cup.and.saucer.fill")};
    return all;
}

// Repeats the first entry of symbols() as a literal of its own, so a change to one needs the same
// change to the other.
QString Profile::defaultSymbol() { return QStringLiteral("person.fill"); }

QString Profile::idString() const { return UuidText::write(id); }

QJsonObject Profile::toJson() const
{
    // QJsonObject keeps its keys sorted, which is the order the file is written in.
    QJsonObject object {{kId, idString()},
                        {kName, name},
                        {kProvider, toRaw(provider)},
                        {kColor, toRaw(color)},
                        {kSymbol, symbol},
                        {kCreatedAt, writeDate(createdAt)}};
    if (lastUsedAt)
        object.insert(kLastUsedAt, writeDate(*lastUsedAt));
    return object;
}

// "id", "name" and "createdAt" are required; the other keys may be absent or null, and unknown
// keys are ignored. Without "color" the account keeps the struct's default, orange, while a colour
// text that is not in the table throws instead of falling back.
Profile Profile::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        fail(QCoreApplication::translate("Profile", "an element is not an object."));
    const QJsonObject object = value.toObject();

    Profile profile;
    const QString id = readString(object, kId);
    const std::optional<QUuid> uuid = UuidText::read(id);
    if (!uuid)
        fail(QCoreApplication::translate("Profile", "“id” is not a UUID: %1").arg(id));
    profile.id = *uuid;
    profile.name = readString(object, kName);
    if (const auto raw = readOptionalString(object, kProvider)) {
        const auto provider = aiProviderFromRaw(*raw);
        if (!provider)
            fail(QCoreApplication::translate("Profile", "unknown provider “%1”.").arg(*raw));
        profile.provider = *provider;
    }
    if (const auto raw = readOptionalString(object, kColor)) {
        const auto color = profileColorFromRaw(*raw);
        if (!color)
            fail(QCoreApplication::translate("Profile", "unknown colour “%1”.").arg(*raw));
        profile.color = *color;
    }
    // Any text is kept here, also a name that symbols() does not list.
    profile.symbol = readOptionalString(object, kSymbol).value_or(defaultSymbol());
    const QJsonValue created = object.value(kCreatedAt);
    // Checked before readDate(), which would report an absent date as “not a date” rather than as
    // missing.
    if (created.isUndefined() || created.isNull())
        fail(QCoreApplication::translate("Profile", "“createdAt” is missing."));
    profile.createdAt = readDate(created, kCreatedAt);
    const QJsonValue lastUsed = object.value(kLastUsedAt);
    if (!lastUsed.isUndefined() && !lastUsed.isNull())
        profile.lastUsedAt = readDate(lastUsed, kLastUsedAt);
    return profile;
}

// Covers the same seven fields as operator==, so equal accounts get equal hashes; a new field
// belongs in both. No last use is hashed as a null QDateTime.
size_t qHash(const Profile &profile, size_t seed)
{
    return qHashMulti(seed, profile.id, profile.name, int(profile.provider), int(profile.color),
                      profile.symbol, profile.createdAt,
                      profile.lastUsedAt ? *profile.lastUsedAt : QDateTime());
}
