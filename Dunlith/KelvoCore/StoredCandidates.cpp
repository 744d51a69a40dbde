/*
 * Weighs a project's memories in one pass over their rows and writes the chosen ones in a later
 * one. The constructor fills the candidates and keeps the texts of those without a plain count;
 * render() takes these from m_kept and reads the others again by row id.
 */
#include "KelvoCore/StoredCandidates.h"

#include "Base/Graphemes.h"
#include "KelvoCore/KelvoStore.h"

#include <cmath>

StoredCandidates::StoredCandidates(const KelvoStore &store, const QString &projectId, const QSet<QByteArray> &focusIds)
    : m_store(store)
{
    store.readContextNodes(projectId, [&](const NodeRowView &row) {
        ContextCandidate candidate {
            .kind = row.kind,
            .reliability = row.reliability,
            .taskStatus = row.taskStatus,
            .updatedMsecs = std::llround(row.updatedAt * 1000.0),
            .focus = focusIds.contains(QByteArray::fromRawData(row.id.data(), row.id.size())),
            .key = row.rowId,
        };
        // The row's bytes are valid only during this call, so an item without a plain count has
        // its texts copied into m_kept.
        candidate.graphemes = candidate.item(row.id, row.title, row.body).plainGraphemes();
        if (!candidate.graphemes)
            m_kept.insert(row.rowId, {row.id.toByteArray(), row.title.toByteArray(), row.body.toByteArray()});
        m_candidates.push_back(candidate);
    });
}

QStringList StoredCandidates::render(const std::vector<const ContextCandidate *> &candidates) const
{
    QHash<qint64, const ContextCandidate *> toRead;
    for (const ContextCandidate *candidate : candidates) {
        if (!m_kept.contains(candidate->key))
            toRead.insert(candidate->key, candidate);
    }
    QHash<qint64, QString> read;
    if (!toRead.isEmpty()) {
        m_store.readNodeTexts(toRead.keys(), [&](const NodeRowView &row) {
            if (const ContextCandidate *candidate = toRead.value(row.rowId))
                read.insert(row.rowId, candidate->item(row.id, row.title, row.body).render());
        });
    }
    QStringList items;
    items.reserve(qsizetype(candidates.size()));
    // The rows are gathered by key first, so the items follow the order of `candidates` whatever
    // order the store reads in; a row that did not come back gives a null string.
    for (const ContextCandidate *candidate : candidates)
        items.append(m_kept.contains(candidate->key) ? renderKept(*candidate) : read.value(candidate->key));
    return items;
}

qsizetype StoredCandidates::writtenGraphemes(const ContextCandidate &candidate) const
{
    return graphemeCount(renderKept(candidate));
}

QString StoredCandidates::renderKept(const ContextCandidate &candidate) const
{
    // The candidate's key must be in m_kept: without an entry there is nothing to dereference.
    const Texts &texts = *m_kept.constFind(candidate.key);
    return candidate.item(QByteArrayView(texts.id), QByteArrayView(texts.title), QByteArrayView(texts.body)).render();
}
