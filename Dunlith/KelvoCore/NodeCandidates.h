#pragma once

#include "KelvoCore/ContextCandidate.h"
#include "KelvoCore/KelvoNode.h"

#include <QList>

// The candidates of a context from memories the caller has read already (the project's
// unarchived memories, newest first), viewed in place; outdated memories and done tasks are
// none. The memories outlive it.
class NodeCandidates : public ContextSource
{
public:
    explicit NodeCandidates(const QList<KelvoNode> &nodes);

    QStringList render(const std::vector<const ContextCandidate *> &candidates) const override;

    // The context item of a memory.
    static ContextItem<QStringView> itemOf(const KelvoNode &node);

private:
    qsizetype writtenGraphemes(const ContextCandidate &candidate) const override;

    const QList<KelvoNode> &m_nodes;
};
