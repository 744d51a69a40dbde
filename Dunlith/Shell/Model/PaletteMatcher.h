#pragma once

#include "Shell/Model/FoldedText.h"
#include "Shell/Model/PaletteCommand.h"

#include <QList>
#include <QString>

#include <optional>

// The command palette's fuzzy matcher. Characters are compared as whole user-perceived
// characters, lower-cased without regard to the locale, precomposed and decomposed forms
// being equal. Thread-safe; keeps nothing between calls.
class PaletteMatcher
{
public:
    PaletteMatcher() = delete;

    // 4 the text begins with the query, 3 a word of the text does, 2 the text contains it,
    // 1 its characters appear in order, 0 the query is empty; none for no match. Spaces and
    // tabs around the query are ignored, the text is taken as it stands.
    static std::optional<double> score(const QString &query, const QString &text);
    // The same for texts already folded, the query trimmed.
    static std::optional<double> score(const FoldedText &query, const FoldedText &text);

    // The commands whose title or one of whose keywords matches, by best score, ties in
    // input order. Every command when the query is blank.
    static QList<PaletteCommand> rank(const QList<PaletteCommand> &commands, const QString &query);

    // The text without the spaces (Unicode category Zs) and tabs at either end; line breaks
    // stay.
    static QString trimmed(const QString &text);
};
