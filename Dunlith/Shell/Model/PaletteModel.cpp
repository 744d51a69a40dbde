/*
 * Joins two sources into one run of rows: commands ranked through the index, then memories
 * delivered by a background search. A new query first discards the old memories and requests new
 * ones, then ranks the commands; the answer arrives in showMemories(), which ranks again so that
 * views reload the rows. m_ranked holds positions in m_commands, so the list, the index and the
 * ranking have to be renewed together.
 */
#include "Shell/Model/PaletteModel.h"

#include "Base/KelvoError.h"
#include "Platform/AssignIfChanged.h"
#include "Shell/Model/PaletteMatcher.h"

PaletteModel::PaletteModel(MemorySearch search, QObject *parent)
    : QAbstractListModel(parent)
    , m_search(std::move(search))
{
}

void PaletteModel::setCommands(QList<PaletteCommand> commands)
{
    m_commands = std::move(commands);
    // The index is built from the stored list, after the move. rank() must follow, because
    // m_ranked still holds positions in the previous list.
    m_index = PaletteIndex(m_commands);
    rank();
}

void PaletteModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // This comes before rank() so that the reset makes views drop the old memory rows too.
    searchMemories();
    rank();
}

void PaletteModel::searchMemories()
{
    const QString trimmed = PaletteMatcher::trimmed(m_query);
    // Compares trimmed texts, so going from "note" to "note " ranks again but keeps the memories
    // and any search under way. The stored value starts as none, which differs even from an empty
    // query.
    if (m_searchedQuery == trimmed)
        return;
    m_searchedQuery = trimmed;
    // The memories found for the query before do not match this one: none is listed (nor opened
    // by Return) until this query's own are found.
    m_memories.clear();
    if (!m_search || trimmed.isEmpty()) {
        m_memorySearch.drop();
        if (assignIfChanged(m_memoryError, std::optional<QString>()))
            emit memorySearchErrorChanged();
        return;
    }
    // The task holds its own copies of the search function and the query, so later changes to
    // m_query do not reach it. The query is passed as typed, not trimmed.
    m_memorySearch.request([search = m_search, query = m_query] { return search(query); },
                           [this](QFuture<QList<PaletteCommand>> found) { showMemories(std::move(found)); });
}

void PaletteModel::showMemories(QFuture<QList<PaletteCommand>> found)
{
    std::optional<QString> error;
    QList<PaletteCommand> memories;
    try {
        // A search that failed throws here; one that was called off brings nothing.
        found.waitForFinished();
        if (found.resultCount() > 0)
            memories = found.result();
    } catch (const std::exception &failure) {
        error = errorText(failure);
    }
    m_memories = std::move(memories);
    // After a search that did not fail, error is none here, which clears the message of an earlier
    // failure.
    if (assignIfChanged(m_memoryError, error))
        emit memorySearchErrorChanged();
    rank();
}

void PaletteModel::rank()
{
    beginResetModel();
    m_ranked = m_index.rank(m_query);
    endResetModel();
}

const PaletteCommand &PaletteModel::command(int row) const
{
    const auto ranked = qsizetype(m_ranked.size());
    // With 3 ranked commands, row 2 is the last of them and row 4 is memory 1. The row is not
    // checked here, so callers keep it within rowCount().
    return row < ranked ? m_commands.at(m_ranked[std::size_t(row)]) : m_memories.at(row - ranked);
}

QList<PaletteCommand> PaletteModel::results() const
{
    QList<PaletteCommand> list;
    list.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        list.append(command(row));
    return list;
}

bool PaletteModel::isGroupStart(int row) const
{
    // The range is checked first because command() needs a valid row; row 0 then returns without
    // looking at the row before it.
    if (!m_query.isEmpty() || row < 0 || row >= rowCount())
        return false;
    return row == 0 || command(row).group != command(row - 1).group;
}

int PaletteModel::rowCount(const QModelIndex &parent) const
{
    // The rows are flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_ranked.size() + std::size_t(m_memories.size()));
}

QVariant PaletteModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PaletteCommand &command = this->command(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return command.title;
    case SubtitleRole:
        return command.subtitle ? QVariant(*command.subtitle) : QVariant();
    case SymbolRole:
        return command.systemImage;
    case GroupRole:
        return command.group;
    case GroupStartRole:
        return isGroupStart(index.row());
    default:
        return {};
    }
}
