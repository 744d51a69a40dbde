/*
 * Covers the stored form of a prompt result and the raw texts of the prompt enumerations.
 * `sample()` gives a filled result, `edited()` alters its JSON in one place, and the tests decode
 * the outcome: an untouched result must come back equal, while a missing or wrongly typed key
 * makes the whole decode give `std::nullopt` instead of a partly filled result.
 */
#include "Prompts/PromptMode.h"
#include "Prompts/PromptResult.h"
#include "Prompts/PromptTarget.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The lists here have entries and the texts are not empty, so a field lost in the round trip shows
// up as an inequality with the sample.
PromptResult sample()
{
    PromptResult result;
    result.objective = "Add a login";
    result.contextUsed = {{"Use SQLite", "Décision technique", Reliability::NeedsReview}};
    result.files = {"src/login.cpp"};
    result.steps = {"Write the form"};
    result.prompt = "# Task";
    result.engine = "Local";
    result.tokens = {10, 300, 500, 4000, 2};
    return result;
}

// Starts from a fresh sample on each call, so a fault stays alone in its JSON and a refused decode
// can be put down to it.
QByteArray edited(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject json = sample().toJson();
    edit(json);
    return QJsonDocument(json).toJson();
}

TEST(PromptResult, EncodingAndDecodingGiveBackTheSameResult)
{
    EXPECT_EQ(PromptResult::decode(sample().encode()), sample());
    EXPECT_EQ(PromptResult::decode(PromptResult().encode()), PromptResult());
    // A `version` of 2 is tolerated and leaves the decoded result as it was.
    EXPECT_EQ(PromptResult::decode(edited([](QJsonObject &json) { json["version"] = 2; })), sample());
}

TEST(PromptResult, EveryKeyIsRequiredAndOfItsType)
{
    // One fault per entry; the name is printed when a faulty text is decoded after all.
    const QList<std::pair<const char *, std::function<void(QJsonObject &)>>> faults{
        {"noObjective", [](QJsonObject &json) { json.remove("objective"); }},
        {"nullPrompt", [](QJsonObject &json) { json["prompt"] = QJsonValue::Null; }},
        {"filesAsText", [](QJsonObject &json) { json["files"] = "a.cpp"; }},
        {"numberInSteps", [](QJsonObject &json) { json["steps"] = QJsonArray{1}; }},
        {"noItemsLeftOut",
         [](QJsonObject &json) {
             // `toObject()` gives a copy, so the altered object has to be put back under `tokens`,
             // or the JSON would stay intact.
             QJsonObject tokens = json["tokens"].toObject();
             tokens.remove("itemsLeftOut");
             json["tokens"] = tokens;
         }},
        {"fractionalTokens",
         [](QJsonObject &json) {
             QJsonObject tokens = json["tokens"].toObject();
             // Token counts have to be whole: 1.5 is refused and not rounded.
             tokens["optimized"] = 1.5;
             json["tokens"] = tokens;
         }},
        {"tokensAsText",
         [](QJsonObject &json) {
             QJsonObject tokens = json["tokens"].toObject();
             tokens["request"] = "10";
             json["tokens"] = tokens;
         }},
        {"unknownReliability",
         [](QJsonObject &json) {
             // Only the capital letter makes this reliability unknown; the lower-case `verified`
             // in the next case is there so that the missing `kind` is the fault.
             json["contextUsed"] = QJsonArray{QJsonObject{{"title", "t"}, {"kind", "k"}, {"reliability", "Verified"}}};
         }},
        {"contextItemWithoutKind",
         [](QJsonObject &json) {
             json["contextUsed"] = QJsonArray{QJsonObject{{"title", "t"}, {"reliability", "verified"}}};
         }},
    };
    for (const auto &[name, fault] : faults)
        EXPECT_EQ(PromptResult::decode(edited(fault)), std::nullopt) << name;
    // Texts that are no result at all: an object without keys, an array, broken JSON, nothing, and
    // a valid object with other keys.
    for (const QByteArray &text : {QByteArray("{}"), QByteArray("[]"), QByteArray("not json"), QByteArray(""),
                                   QByteArray(R"({"scenes":[],"voiceOver":"motion plan"})")})
        EXPECT_EQ(PromptResult::decode(text), std::nullopt) << text.constData();
}

TEST(PromptEnumerations, RawTextsMatchExactly)
{
    // Raw texts are compared with their case and without trimming, so `bugfix` and a leading blank
    // both give none.
    EXPECT_EQ(fromRaw<PromptMode>(u"bugFix"), PromptMode::bugFix);
    EXPECT_EQ(fromRaw<PromptMode>(u"bugfix"), std::nullopt);
    EXPECT_EQ(fromRaw<PromptMode>(u" bugFix"), std::nullopt);
    EXPECT_EQ(fromRaw<PromptTarget>(u"chatGPT"), PromptTarget::chatGPT);
    EXPECT_EQ(toRaw(PromptMode::deepAnalysis), "deepAnalysis");
    EXPECT_EQ(title(PromptTarget::claudeDesktop), "Claude Desktop");
    EXPECT_EQ(englishTitle(PromptMode::bugFix), "Bug Fix");
    EXPECT_EQ(steps(PromptMode::quickTask).size(), 2);
    EXPECT_EQ(validation(PromptMode::development).size(), 3);
}

} // namespace
