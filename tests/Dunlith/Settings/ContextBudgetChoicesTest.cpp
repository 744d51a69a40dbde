/*
 * Checks that a stored budget is merged into the standard list in ascending order: 5000 lands
 * between 4000 and 8000, and 8000 is not doubled.
 */
#include "Settings/ContextBudgetChoices.h"

#include <gtest/gtest.h>

TEST(ContextBudgetChoices, AStoredBudgetOutsideTheListTakesItsPlaceBySize)
{
    const QList<qint64> standard {2000, 4000, 8000, 16000, 32000};
    EXPECT_EQ(ContextBudgetChoices::withStored(8000), standard);
    EXPECT_EQ(ContextBudgetChoices::withStored(5000), (QList<qint64> {2000, 4000, 5000, 8000, 16000, 32000}));
    EXPECT_EQ(ContextBudgetChoices::withStored(1000), (QList<qint64> {1000, 2000, 4000, 8000, 16000, 32000}));
}
