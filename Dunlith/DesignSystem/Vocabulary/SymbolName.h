#pragma once

#include <QString>

#include <cstddef>

// The name of an interface symbol, such as u"square.grid.2x2"_symbol or u"person.fill"_symbol.
// The names stay those of the platform's symbol set; resources/icons/symbols.txt maps each to
// the icon that draws it. Writing every name in code with this suffix lets a test find them
// all and check that the table has an icon for each.
inline QString operator""_symbol(const char16_t *text, std::size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(size));
}
