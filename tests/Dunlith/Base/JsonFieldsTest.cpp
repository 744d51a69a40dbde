/*
 * Checks JsonWriter and JsonReader through small records that write themselves to JSON and read
 * themselves back. Each fromJson() reads its fields through one reader and lets result() decide at
 * the end whether the record stands, so a single bad field makes the whole record fail. Round
 * trips, hand-written JSON and a list of enumeration values cover the accepted and refused shapes.
 */
#include "Base/JsonFields.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char *json)
{
    // Text that is not valid JSON gives an empty object here, so a typo in a test's JSON shows up
    // as missing fields, not as a parse error.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A small nested record to read through the record readers.
struct Pair
{
    QString name {};
    double weight = 0;

    QJsonObject toJson() const { return JsonWriter().set("name", name).setReal("weight", weight).object(); }
    static std::optional<Pair> fromJson(const QJsonObject &json)
    {
        JsonReader r(json);
        Pair p {.name = r.text("name"), .weight = r.real("weight")};
        // The reads above don't stop at a bad field; result() hands over the record only if they
        // all succeeded.
        return r.result(std::move(p));
    }
    bool operator==(const Pair &) const = default;
};

// One field for each way of nesting: an optional record, a required list, an optional list,
// optional texts and a text map.
struct Holder
{
    std::optional<Pair> one {};
    QList<Pair> many {};
    std::optional<QList<Pair>> maybe {};
    std::optional<QStringList> tags {};
    QMap<QString, QString> answers {};

    QJsonObject toJson() const
    {
        return JsonWriter()
            .setRecord("one", one)
            .setRecords("many", many)
            .setRecords("maybe", maybe)
            .set("tags", tags)
            .set("answers", answers)
            .object();
    }
    static std::optional<Holder> fromJson(const QJsonObject &json)
    {
        JsonReader r(json);
        Holder h {
            .one = r.optionalRecord<Pair>("one"),
            .many = r.recordList<Pair>("many"),
            .maybe = r.optionalRecordList<Pair>("maybe"),
            .tags = r.optionalTextList("tags"),
            .answers = r.textMap("answers"),
        };
        return r.result(std::move(h));
    }
    bool operator==(const Holder &) const = default;
};

} // namespace

TEST(JsonFields, NestedRecordsRoundTripAndAbsentOptionalsAreLeftOut)
{
    // The list in maybe is present but empty, and has to come back that way and not as absent.
    const Holder full {
        .one = Pair {"a", 2.5},
        .many = {Pair {"b", 0}, Pair {"c", -1.25}},
        .maybe = QList<Pair> {},
        .tags = QStringList {"x"},
        .answers = {{"Q?", "yes"}},
    };
    EXPECT_EQ(Holder::fromJson(full.toJson()), full);

    const QJsonObject bare = Holder {}.toJson();
    // Required fields are written even when empty, since reading fails without them; the three
    // absent optionals leave no key. QJsonObject gives its keys sorted.
    EXPECT_EQ(bare.keys(), (QStringList {"answers", "many"}));
    EXPECT_EQ(Holder::fromJson(bare), Holder {});
}

TEST(JsonFields, RealReadsWholeAndFractionalNumbersOnly)
{
    EXPECT_EQ(Pair::fromJson(parse(R"({"name":"n","weight":0})"))->weight, 0.0);
    EXPECT_EQ(Pair::fromJson(parse(R"({"name":"n","weight":2.5})"))->weight, 2.5);
    // A number inside a string is not converted, and null does not stand in for a required number.
    EXPECT_FALSE(Pair::fromJson(parse(R"({"name":"n","weight":"2.5"})")));
    EXPECT_FALSE(Pair::fromJson(parse(R"({"name":"n","weight":null})")));
}

TEST(JsonFields, StrictReadingOfNestedValues)
{
    struct Case
    {
        const char *json;
        bool decodes;
    };
    // Absent and null are the same for an optional field, and unknown keys are ignored. A required
    // field must be there with the right type, and one bad element spoils the whole record: the 3
    // after a good pair in many is enough. An optional field that is present but malformed fails
    // as well instead of counting as absent.
    const Case cases[] = {
        {R"({"many":[],"answers":{}})", true},
        {R"({"many":[],"answers":{},"one":null,"maybe":null,"tags":null})", true},
        {R"({"many":[],"answers":{},"extra":1})", true},
        {R"({"answers":{}})", false},
        {R"({"many":[{"name":"b"}],"answers":{}})", false},
        {R"({"many":[{"name":"b","weight":1},3],"answers":{}})", false},
        {R"({"many":{},"answers":{}})", false},
        {R"({"many":[],"answers":{"q":1}})", false},
        {R"({"many":[],"answers":[]})", false},
        {R"({"many":[],"answers":{},"one":{"name":1,"weight":1}})", false},
        {R"({"many":[],"answers":{},"maybe":[{}]})", false},
        {R"({"many":[],"answers":{},"tags":["a",2]})", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Holder::fromJson(parse(c.json)).has_value(), c.decodes) << c.json;
}

namespace {
enum class Shade { light, dark };
}
// A specialisation has to be declared in a namespace enclosing its template, so the unnamed
// namespace is closed before it.
template <>
struct EnumTexts<Shade>
{
    static constexpr std::array<std::pair<Shade, const char *>, 2> table {{
        {Shade::light, "light"},
        {Shade::dark, "dark"},
    }};
};

TEST(JsonFields, OptionalEnumerationListsFailOnAnUnknownText)
{
    const auto read = [](const char *json) {
        JsonReader r(parse(json));
        const auto shades = r.optionalEnumerationList<Shade>("shades");
        return r.ok() ? std::optional(shades) : std::nullopt;
    };
    // The order of the list is kept.
    EXPECT_EQ(read(R"({"shades":["dark","light"]})"), std::optional(std::optional(QList<Shade> {Shade::dark, Shade::light})));
    EXPECT_EQ(read(R"({})"), std::optional(std::optional<QList<Shade>>()));
    EXPECT_EQ(read(R"({"shades":null})"), std::optional(std::optional<QList<Shade>>()));
    // Texts match by exact case, so Dark is not taken for dark.
    EXPECT_FALSE(read(R"({"shades":["Dark"]})"));
    EXPECT_EQ(JsonWriter().setRawList("shades", QList<Shade> {Shade::dark}).object(), parse(R"({"shades":["dark"]})"));
}
