#pragma once

#include "Platform/LatestOnly.h"
#include "Shell/Model/PaletteCommand.h"
#include "Shell/Model/PaletteIndex.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The command palette's results as a list: the commands matching the query, best first,
// then the memories found for it. The commands are set whenever what they show changes; a
// change of the query ranks them again at once and asks for the memories only when the query
// really changed. The memories are searched in the background and follow when found (the
// rows reset again); until then no memory row is listed (those of the query before would not
// match), and the result of a search that a newer query overtook is dropped. A failed memory search leaves no memory
// rows and holds why it failed.
class PaletteModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        SymbolRole,
        GroupRole,
        // The row is the first of its group while the query is empty (a header goes above).
        GroupStartRole,
    };

    // The memories matching a query as commands, searched in the background; the future
    // fails when the search fails.
    using MemorySearch = std::function<QFuture<QList<PaletteCommand>>(const QString &query)>;

    explicit PaletteModel(MemorySearch search, QObject *parent = nullptr);

    void setCommands(QList<PaletteCommand> commands);
    void setQuery(const QString &query);
    QString query() const { return m_query; }

    // The command shown in a row (0 <= row < rowCount()).
    const PaletteCommand &command(int row) const;
    // Every row's command, copied: for looking at the whole list.
    QList<PaletteCommand> results() const;
    // A memory search is under way for the present query.
    bool isSearching() const { return m_memorySearch.isBusy(); }
    // Why the memory search of the present query failed; none when it did not.
    const std::optional<QString> &memorySearchError() const { return m_memoryError; }
    bool isGroupStart(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void memorySearchErrorChanged();

private:
    void searchMemories();
    void showMemories(QFuture<QList<PaletteCommand>> found);
    void rank();

    const MemorySearch m_search;
    QList<PaletteCommand> m_commands;
    PaletteIndex m_index;
    QString m_query;
    std::optional<QString> m_searchedQuery;
    QList<PaletteCommand> m_memories;
    std::optional<QString> m_memoryError;
    LatestOnly<QList<PaletteCommand>> m_memorySearch {this};
    // The positions in m_commands of the matching commands, best first; the memories follow.
    std::vector<qsizetype> m_ranked;
};
