/*
 * Turns the JSON the tool prints about a sign-in into a ClaudeCodeStatus and back. decode checks
 * that the bytes hold a JSON object and passes it to fromJson, which reads the fields. A mismatch
 * in either ends in fail, which throws, so a caller gets a whole status or none.
 */
#include "ClaudeCode/ClaudeCodeStatus.h"

#include "ClaudeCode/ClaudeCodeCLIError.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw ClaudeCodeCLIError(ClaudeCodeCLIError::Kind::decodeFailed,
                             QCoreApplication::translate("ClaudeCodeStatus", "Claude Code's sign-in status couldn't be read: %1").arg(why));
}

// A missing key and an explicit null both give nothing; another type, such as a number, throws. An
// empty string is kept as a present value.
std::optional<QString> optionalText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(QCoreApplication::translate("ClaudeCodeStatus", "“%1” is not a text.").arg(key));
    return value.toString();
}

const QLatin1String kLoggedIn("loggedIn"), kAuthMethod("authMethod"), kEmail("email"),
    kOrgName("orgName"), kSubscriptionType("subscriptionType");

} // namespace

ClaudeCodeStatus ClaudeCodeStatus::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(json.trimmed().isEmpty() ? QCoreApplication::translate("ClaudeCodeStatus", "the answer is empty.") : error.errorString());
    if (!document.isObject())
        fail(QCoreApplication::translate("ClaudeCodeStatus", "the answer is not an object."));
    return fromJson(document.object());
}

ClaudeCodeStatus ClaudeCodeStatus::fromJson(const QJsonObject &object)
{
    // The one required field. No conversion takes place: the string "true" or the number 1 is
    // refused.
    const QJsonValue loggedIn = object.value(kLoggedIn);
    if (!loggedIn.isBool())
        fail(QCoreApplication::translate("ClaudeCodeStatus", "“loggedIn” is missing or not true or false."));
    ClaudeCodeStatus status;
    status.loggedIn = loggedIn.toBool();
    status.authMethod = optionalText(object, kAuthMethod);
    status.email = optionalText(object, kEmail);
    status.orgName = optionalText(object, kOrgName);
    status.subscriptionType = optionalText(object, kSubscriptionType);
    return status;
}

QJsonObject ClaudeCodeStatus::toJson() const
{
    QJsonObject object {{kLoggedIn, loggedIn}};
    // Pointers let the table refer to this object's fields without copying them: *value tests for
    // presence, **value reads the text.
    const std::pair<QLatin1String, const std::optional<QString> *> optionals[] = {
        {kAuthMethod, &authMethod}, {kEmail, &email}, {kOrgName, &orgName}, {kSubscriptionType, &subscriptionType}};
    for (const auto &[key, value] : optionals) {
        if (*value)
            object.insert(key, **value);
    }
    return object;
}
