/*
 * Folds the command texts once at construction, then ranks them for a query by each command's best
 * PaletteMatcher score. The result holds positions, not commands, so it is meaningful only with
 * the list the index was built from, in the same order.
 */
#include "Shell/Model/PaletteIndex.h"

#include "Shell/Model/PaletteMatcher.h"

#include <algorithm>
#include <numeric>

PaletteIndex::PaletteIndex(const QList<PaletteCommand> &commands)
{
    m_entries.reserve(std::size_t(commands.size()));
    for (const PaletteCommand &command : commands) {
        Entry entry {FoldedText(command.title), {}};
        entry.keywords.reserve(std::size_t(command.keywords.size()));
        for (const QString &keyword : command.keywords)
            entry.keywords.emplace_back(keyword);
        m_entries.push_back(std::move(entry));
    }
}

std::vector<qsizetype> PaletteIndex::rank(const QString &query) const
{
    const FoldedText wanted(query, FoldedText::Ends::trimmed);
    std::vector<qsizetype> positions;
    // A blank query filters nothing: it gives 0, 1, 2 and so on, without scoring.
    if (wanted.isEmpty()) {
        positions.resize(m_entries.size());
        std::iota(positions.begin(), positions.end(), qsizetype(0));
        return positions;
    }
    struct Scored
    {
        double score;
        qsizetype position;
    };
    std::vector<Scored> kept;
    for (std::size_t position = 0; position < m_entries.size(); ++position) {
        const Entry &entry = m_entries[position];
        std::optional<double> best = PaletteMatcher::score(wanted, entry.title);
        for (const FoldedText &keyword : entry.keywords) {
            // 4 is the highest score the matcher gives, so no later keyword can improve on it; a
            // title scoring 4 skips the keywords altogether.
            if (best == 4)
                break;
            const std::optional<double> candidate = PaletteMatcher::score(wanted, keyword);
            if (candidate && (!best || *candidate > *best))
                best = candidate;
        }
        if (best)
            kept.push_back({*best, qsizetype(position)});
    }
    // The sort must be stable to keep ties in list order: scores 2, 4, 2 at positions 0, 1, 2 give
    // 1, 0, 2.
    std::stable_sort(kept.begin(), kept.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    positions.reserve(kept.size());
    for (const Scored &entry : kept)
        positions.push_back(entry.position);
    return positions;
}
