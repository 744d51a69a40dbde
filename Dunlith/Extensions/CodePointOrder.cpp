/*
 * Compares names as composed UCS-4, so both spellings of "é" rank equal.
 */
#include "Extensions/CodePointOrder.h"

QList<uint> codePointKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

bool codePointLess(const QString &a, const QString &b)
{
    return codePointKey(a) < codePointKey(b);
}
