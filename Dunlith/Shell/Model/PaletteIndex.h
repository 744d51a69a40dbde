#pragma once

#include "Shell/Model/FoldedText.h"
#include "Shell/Model/PaletteCommand.h"

#include <QList>
#include <QString>

#include <vector>

// The commands' titles and keywords folded once, when the commands are set, so that a
// keystroke folds only the query and compares numbers.
class PaletteIndex
{
public:
    PaletteIndex() = default;
    explicit PaletteIndex(const QList<PaletteCommand> &commands);

    // The positions of the commands whose title or one of whose keywords matches, by best
    // score, ties in list order. Every position when the query is blank.
    std::vector<qsizetype> rank(const QString &query) const;

private:
    struct Entry
    {
        FoldedText title;
        std::vector<FoldedText> keywords;
    };
    std::vector<Entry> m_entries;
};
