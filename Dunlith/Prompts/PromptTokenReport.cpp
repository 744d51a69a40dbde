/*
 * Writes the five counts of a token report to JSON and reads them back under the same keys.
 */
#include "Prompts/PromptTokenReport.h"

#include "Base/JsonFields.h"

QJsonObject PromptTokenReport::toJson() const
{
    return JsonWriter()
        .set("request", request)
        .set("optimized", optimized)
        .set("contextAdded", contextAdded)
        .set("fullMemory", fullMemory)
        .set("itemsLeftOut", itemsLeftOut)
        .object();
}

std::optional<PromptTokenReport> PromptTokenReport::fromJson(const QJsonObject &json)
{
    JsonReader read(json);
    // Filled in declaration order; all five are integers, so a swapped pair would compile
    // unnoticed.
    PromptTokenReport report{read.integer("request"), read.integer("optimized"), read.integer("contextAdded"),
                             read.integer("fullMemory"), read.integer("itemsLeftOut")};
    return read.result(std::move(report));
}
