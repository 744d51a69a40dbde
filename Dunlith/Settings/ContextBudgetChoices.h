#pragma once

#include <QList>

// The context budgets offered, in tokens. A stored budget that is none of them is offered
// too, in its place by size, so the picker shows what the memory really holds.
class ContextBudgetChoices
{
public:
    ContextBudgetChoices() = delete;

    static const QList<qint64> &standard();
    static QList<qint64> withStored(qint64 stored);
};
