#pragma once

#include "KelvoCore/ContextItem.h"

#include <QStringList>

#include <optional>
#include <vector>

// One memory in the running for a context document, as the builder sorts and weighs it.
struct ContextCandidate
{
    NodeKind kind = NodeKind::Note;
    Reliability reliability = Reliability::Inferred;
    std::optional<TaskStatus> taskStatus {};
    // The update time in milliseconds, as a record holds it.
    qint64 updatedMsecs = 0;
    // Whether the context's focus found it.
    bool focus = false;
    // The user-perceived characters of its item, when they were counted without writing it
    // (see ContextItem::plainGraphemes()); else it is weighed by writing it.
    std::optional<qsizetype> graphemes {};
    // Where its source finds its texts.
    qint64 key = 0;

    // An item of this memory with these texts.
    template <typename Text>
    ContextItem<Text> item(Text id, Text title, Text body) const
    {
        return {id, title, body, kind, reliability, taskStatus};
    }
};

// Where the candidates of a context and their texts come from: the memories of the project
// that the document may show, in the store's order.
class ContextSource
{
public:
    virtual ~ContextSource() = default;

    const std::vector<ContextCandidate> &candidates() const { return m_candidates; }
    // The user-perceived characters of the candidate's item.
    qsizetype graphemes(const ContextCandidate &candidate) const
    {
        return candidate.graphemes ? *candidate.graphemes : writtenGraphemes(candidate);
    }
    // The items of these candidates, in their order.
    virtual QStringList render(const std::vector<const ContextCandidate *> &candidates) const = 0;

protected:
    // The characters of the candidate's item, written out.
    virtual qsizetype writtenGraphemes(const ContextCandidate &candidate) const = 0;

    std::vector<ContextCandidate> m_candidates;
};
