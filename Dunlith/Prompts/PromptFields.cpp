/*
 * Builds the JSON schema for the six answer fields and reads an answer back into them. decode
 * checks the raw text in stages (blank, JSON syntax, object at the top) and hands the object to
 * fromJson, which checks the keys. The first stage to fail ends the reading with nullopt and a
 * translated message.
 */
#include "Prompts/PromptFields.h"

#include "Base/JsonFields.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Lets a failing check set its message and return in one statement; a null `problem` drops the
// text.
std::optional<PromptFields> failWith(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return std::nullopt;
}

} // namespace

// The key names appear under both "properties" and "required" and again in fromJson, so a new
// field has to be added in all three places.
QJsonObject PromptFields::schema()
{
    const QJsonObject text {{QStringLiteral("type"), QStringLiteral("string")}};
    const QJsonObject list {{QStringLiteral("type"), QStringLiteral("array")}, {QStringLiteral("items"), text}};
    return {
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject {{QStringLiteral("objective"), text},
                      {QStringLiteral("constraints"), list},
                      {QStringLiteral("steps"), list},
                      {QStringLiteral("validation"), list},
                      {QStringLiteral("questions"), list},
                      {QStringLiteral("prompt"), text}}},
        {QStringLiteral("required"),
         QJsonArray {QStringLiteral("objective"), QStringLiteral("constraints"), QStringLiteral("steps"),
                     QStringLiteral("validation"), QStringLiteral("questions"), QStringLiteral("prompt")}},
        {QStringLiteral("additionalProperties"), false},
    };
}

std::optional<PromptFields> PromptFields::fromJson(const QJsonObject &json, QString *problem)
{
    JsonReader reader(json);
    PromptFields fields {
        .objective = reader.text("objective"),
        .constraints = reader.textList("constraints"),
        .steps = reader.textList("steps"),
        .validation = reader.textList("validation"),
        .questions = reader.textList("questions"),
        .prompt = reader.text("prompt"),
    };
    // Checked once, after all six reads, so fields filled only in part are never returned.
    if (!reader.ok())
        return failWith(problem, QCoreApplication::translate("PromptFields", "“%1” is missing or has the wrong type.")
                                     .arg(reader.failedKey()));
    return fields;
}

std::optional<PromptFields> PromptFields::decode(QByteArrayView text, QString *problem)
{
    // Tested before parsing, so that an answer of only spaces or line breaks is reported as empty
    // and not as a JSON error.
    if (text.trimmed().isEmpty())
        return failWith(problem, QCoreApplication::translate("PromptFields", "The answer is empty."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return failWith(problem, QCoreApplication::translate("PromptFields", "The answer is not valid JSON (%1).")
                                     .arg(error.errorString()));
    // An array such as [1, 2] parses without error and is turned away here.
    if (!document.isObject())
        return failWith(problem, QCoreApplication::translate("PromptFields", "The answer is not a JSON object."));
    return fromJson(document.object(), problem);
}
