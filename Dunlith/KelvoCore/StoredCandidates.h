#pragma once

#include "KelvoCore/ContextCandidate.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

class KelvoStore;

// The candidates of a project's context read from the store, without a record of each
// memory: texts below U+0300 are counted as their rows are read and read again only for the
// items written; other texts are kept to be weighed by writing them. Used within one
// reading() of the store, which it outlives not.
class StoredCandidates : public ContextSource
{
public:
    // Reads the project's shown memories; `focusIds` are the ids (UTF-8) the focus found.
    StoredCandidates(const KelvoStore &store, const QString &projectId, const QSet<QByteArray> &focusIds);

    QStringList render(const std::vector<const ContextCandidate *> &candidates) const override;

private:
    struct Texts
    {
        QByteArray id;
        QByteArray title;
        QByteArray body;
    };

    qsizetype writtenGraphemes(const ContextCandidate &candidate) const override;
    QString renderKept(const ContextCandidate &candidate) const;

    const KelvoStore &m_store;
    // The texts that are not counted as they are read, by row id.
    QHash<qint64, Texts> m_kept;
};
