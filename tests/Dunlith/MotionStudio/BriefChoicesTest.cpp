/*
 * Checks the small functions that work out the choices offered for a brief: toggling a list,
 * suggesting values, listing durations and naming themes. They share one concern, the difference
 * between an unset list and an empty one.
 */
#include "MotionStudio/BriefChoices.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace BriefChoices;

TEST(BriefChoices, ToggledAddsAtTheEndRemovesTheFirstAndNeverLeavesAnEmptyList)
{
    using Formats = std::optional<QList<MotionFormat>>;
    EXPECT_EQ(toggled(MotionFormat::square, Formats {}), (Formats {{MotionFormat::square}}));
    EXPECT_EQ(toggled(MotionFormat::landscape, Formats {{MotionFormat::square}}),
              (Formats {{MotionFormat::square, MotionFormat::landscape}}));
    // Removing the last format gives an unset optional, not an empty list.
    EXPECT_EQ(toggled(MotionFormat::square, Formats {{MotionFormat::square}}), Formats {});
}

TEST(BriefChoices, SuggestionsPutTheRecommendedValueInFrontOnlyWhenNew)
{
    struct Case
    {
        const char *name;
        std::optional<QStringList> list;
        std::optional<QString> recommended;
        QStringList expected;
    };
    // An already listed recommendation keeps its place and is not doubled.
    const QList<Case> cases {
        {"no list, no idea", std::nullopt, std::nullopt, {}},
        {"new value in front", QStringList {"a", "b"}, QString("c"), {"c", "a", "b"}},
        {"listed value stays in place", QStringList {"a", "b"}, QString("b"), {"a", "b"}},
        {"empty value adds nothing", QStringList {"a"}, QString(), {"a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestions(c.list, c.recommended), c.expected);
    }
}

TEST(BriefChoices, DurationOptionsAddTheBriefsAndTheIdeasInOrder)
{
    EXPECT_EQ(durationOptions(30, std::nullopt), (QList<qint64> {10, 15, 20, 30, 45, 60, 90}));
    // 25 and 75 are sorted in among the fixed lengths. In the line above, 30 is one of them
    // already and appears once.
    EXPECT_EQ(durationOptions(25, 75), (QList<qint64> {10, 15, 20, 25, 30, 45, 60, 75, 90}));
}

TEST(BriefChoices, ThemesComeFromTheAnalysisEvenWhenItListsNone)
{
    MotionAnalysis analysis;
    // Unset themes, like no analysis at all, give the default pair. An empty list is an answer in
    // itself: no themes to offer.
    EXPECT_EQ(themeChoices(&analysis).size(), 2);
    analysis.themes = QList<MotionAnalysis::Theme> {};
    EXPECT_TRUE(themeChoices(&analysis).isEmpty());
    EXPECT_EQ(themeChoices(nullptr).first().name, QStringLiteral("Light"));
}
