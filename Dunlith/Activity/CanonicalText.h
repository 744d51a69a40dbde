#pragma once

#include <QString>

// Texts that are data (names, providers, accounts, ids) compare and sort as their canonical
// composed form (NFC), code point by code point: two spellings of "é" are one text. Folder
// paths are not compared this way; they stay exact.
namespace CanonicalText {

QString composed(const QString &text);
bool equal(const QString &a, const QString &b);
// Ascending order of the composed forms by code point.
bool less(const QString &a, const QString &b);

} // namespace CanonicalText
