#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>

// The order in which names are listed: Unicode code points after canonical composition,
// the same on every machine and in every language (never the locale's collation).
QList<uint> codePointKey(const QString &text);
bool codePointLess(const QString &a, const QString &b);

// Sorts stably by the text `textOf` gives each element, computing every key once.
template <typename T, typename TextOf>
void sortByCodePoints(QList<T> &list, TextOf textOf)
{
    QList<QList<uint>> keys;
    keys.reserve(list.size());
    for (const T &element : list)
        keys.append(codePointKey(textOf(element)));
    QList<qsizetype> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    QList<T> sorted;
    sorted.reserve(list.size());
    for (qsizetype index : order)
        sorted.append(std::move(list[index]));
    list = std::move(sorted);
}
