/*
 * Offers a fixed ascending list, or a copy of it that also holds the stored value.
 */
#include "Settings/ContextBudgetChoices.h"

#include <algorithm>

const QList<qint64> &ContextBudgetChoices::standard()
{
    static const QList<qint64> choices {2000, 4000, 8000, 16000, 32000};
    return choices;
}

QList<qint64> ContextBudgetChoices::withStored(qint64 stored)
{
    QList<qint64> choices = standard();
    // lower_bound() relies on that order: 5000 goes in at index 2, before 8000.
    if (!choices.contains(stored))
        choices.insert(std::lower_bound(choices.begin(), choices.end(), stored) - choices.begin(), stored);
    return choices;
}
