/*
 * Converts one memory entry to and from a JSON object under the same three keys, so fromJson can
 * read back what toJson writes.
 */
#include "Prompts/PromptContextItem.h"

#include "Base/JsonFields.h"

QJsonObject PromptContextItem::toJson() const
{
    return JsonWriter().set("title", title).set("kind", kind).setRaw("reliability", reliability).object();
}

std::optional<PromptContextItem> PromptContextItem::fromJson(const QJsonObject &json)
{
    JsonReader read(json);
    PromptContextItem item{read.text("title"), read.text("kind"), read.enumeration<Reliability>("reliability")};
    return read.result(std::move(item));
}
