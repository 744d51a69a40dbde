/*
 * Compares and orders texts by their NFC form, with shortcuts for plain ASCII, which normalization
 * leaves as it is.
 */
#include "Activity/CanonicalText.h"

#include <QList>

#include <algorithm>

namespace {
bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Code point order: UTF-16 order differs from it only above the surrogates.
int compareCodePoints(const QString &a, const QString &b)
{
    // Surrogate pairs become single values here: U+10000 sorts after U+FF00, though its first
    // UTF-16 unit, 0xD800, is smaller.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    const auto [l, r] = std::mismatch(left.begin(), left.end(), right.begin(), right.end());
    // A text that is the beginning of the other sorts first.
    if (l == left.end())
        return r == right.end() ? 0 : -1;
    if (r == right.end())
        return 1;
    return *l < *r ? -1 : 1;
}
} // namespace

namespace CanonicalText {

QString composed(const QString &text)
{
    return isAscii(text) ? text : text.normalized(QString::NormalizationForm_C);
}

bool equal(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Two ASCII texts are already composed, so differing here settles it without normalizing.
    if (isAscii(a) && isAscii(b))
        return false;
    return composed(a) == composed(b);
}

bool less(const QString &a, const QString &b)
{
    return compareCodePoints(composed(a), composed(b)) < 0;
}

} // namespace CanonicalText
