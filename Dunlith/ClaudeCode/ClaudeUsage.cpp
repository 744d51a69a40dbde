/*
 * Decodes the usage service's answer into the two windows of a ClaudeUsage. decode parses the body
 * and calls readWindow once for each window; a wrong type ends in fail, which throws, so no
 * half-read result is returned. isLimited works on the decoded shares alone.
 */
#include "ClaudeCode/ClaudeUsage.h"

#include "ClaudeCode/ClaudeUsageError.h"
#include "Base/InternetDateTime.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw ClaudeUsageError(ClaudeUsageError::Kind::decodeFailed,
                           QCoreApplication::translate("ClaudeUsage", "The usage answer couldn't be read: %1").arg(why));
}

bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

std::optional<ClaudeUsage::Window> readWindow(const QJsonObject &answer, QLatin1String key)
{
    const QJsonValue value = answer.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        fail(QCoreApplication::translate("ClaudeUsage", "“%1” is not an object.").arg(key));
    const QJsonObject window = value.toObject();

    const QJsonValue utilization = window.value(QLatin1String("utilization"));
    const QJsonValue resetsAt = window.value(QLatin1String("resets_at"));
    // Both types are checked before a missing utilization is accepted, so a reset time of the
    // wrong type throws even when the window would have counted as absent.
    if (!isAbsent(utilization) && !utilization.isDouble())
        fail(QCoreApplication::translate("ClaudeUsage", "“%1.utilization” is not a number.").arg(key));
    if (!isAbsent(resetsAt) && !resetsAt.isString())
        fail(QCoreApplication::translate("ClaudeUsage", "“%1.resets_at” is not a text.").arg(key));
    if (isAbsent(utilization))
        return std::nullopt;
    ClaudeUsage::Window result;
    // Percent becomes a share: 42.5 gives 0.425, and 100 gives 1.0, the value isLimited compares
    // with.
    result.used = utilization.toDouble() / 100.0;
    if (resetsAt.isString())
        result.resetsAt = InternetDateTime::parse(resetsAt.toString());
    return result;
}

} // namespace

bool ClaudeUsage::isLimited() const
{
    // An absent window never limits. 99.9 percent is stored as about 0.999 and does not count as
    // used up.
    return (session && session->used >= 1.0) || (week && week->used >= 1.0);
}

ClaudeUsage ClaudeUsage::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(error.errorString());
    if (!document.isObject())
        fail(QCoreApplication::translate("ClaudeUsage", "the answer is not an object."));
    const QJsonObject answer = document.object();
    ClaudeUsage usage;
    usage.session = readWindow(answer, QLatin1String("five_hour"));
    usage.week = readWindow(answer, QLatin1String("seven_day"));
    return usage;
}
