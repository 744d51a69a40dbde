/*
 * Turns a prompt result into JSON and back: encode wraps toJson, and decode parses the text for
 * fromJson. The context items and the token report are nested values that their own types convert.
 * Reading is all or nothing, so one part that fails makes the whole result nullopt.
 */
#include "Prompts/PromptResult.h"

#include "Base/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The elements of a required array of objects; none when any element does not decode.
std::optional<QList<PromptContextItem>> contextItems(const QJsonValue &value)
{
    // A missing key gives an undefined value, which is not an array, so it fails here. An empty
    // array passes and gives an empty list, which is not the same as nullopt.
    if (!value.isArray())
        return std::nullopt;
    QList<PromptContextItem> items;
    for (const QJsonValue &element : value.toArray()) {
        // An element that is no object counts as failed: with three elements and a bad second one,
        // the first is dropped too.
        const std::optional<PromptContextItem> item =
            element.isObject() ? PromptContextItem::fromJson(element.toObject()) : std::nullopt;
        if (!item)
            return std::nullopt;
        items.append(*item);
    }
    return items;
}
} // namespace

QJsonObject PromptResult::toJson() const
{
    QJsonArray context;
    for (const PromptContextItem &item : contextUsed)
        context.append(item.toJson());
    QJsonObject json = JsonWriter()
                           .set("objective", objective)
                           .set("files", files)
                           .set("constraints", constraints)
                           .set("steps", steps)
                           .set("validation", validation)
                           .set("questions", questions)
                           .set("prompt", prompt)
                           .set("engine", engine)
                           .object();
    json.insert(QStringLiteral("contextUsed"), context);
    json.insert(QStringLiteral("tokens"), tokens.toJson());
    return json;
}

QByteArray PromptResult::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<PromptResult> PromptResult::fromJson(const QJsonObject &json)
{
    const std::optional<QList<PromptContextItem>> context = contextItems(json.value(QStringLiteral("contextUsed")));
    const QJsonValue tokensValue = json.value(QStringLiteral("tokens"));
    const std::optional<PromptTokenReport> tokens =
        tokensValue.isObject() ? PromptTokenReport::fromJson(tokensValue.toObject()) : std::nullopt;
    JsonReader read(json);
    // Filled by position, so the order must match the member declarations. Several neighbours are
    // all QStringList, and swapping two of them would still compile. The value_or defaults only
    // complete the initializer.
    PromptResult result{read.text("objective"), context.value_or(QList<PromptContextItem>()),
                        read.textList("files"), read.textList("constraints"), read.textList("steps"),
                        read.textList("validation"), read.textList("questions"), read.text("prompt"),
                        read.text("engine"), tokens.value_or(PromptTokenReport())};
    // Rejects a result whose context or tokens were replaced by those defaults; `read` knows
    // nothing of these two failures.
    if (!context || !tokens)
        return std::nullopt;
    return read.result(std::move(result));
}

std::optional<PromptResult> PromptResult::decode(const QByteArray &utf8)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
