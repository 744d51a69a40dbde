#pragma once

#include "KelvoCore/NodeKind.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/TaskStatus.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// One memory as the context builder writes it: views of its texts, never copies, either
// UTF-16 (`Text` QStringView, a record already read) or UTF-8 (QByteArrayView, a row of the
// database).
template <typename Text>
struct ContextItem
{
    Text id {};
    Text title {};
    Text body {};
    NodeKind kind = NodeKind::Note;
    Reliability reliability = Reliability::Inferred;
    std::optional<TaskStatus> taskStatus {};

    // The Markdown list item: title, tags, short id, indented body.
    QString render() const;
    // The user-perceived characters of render(), counted from the texts without writing the
    // item when they are all plain (see plainGraphemes()); nothing otherwise.
    std::optional<qsizetype> plainGraphemes() const;
    // The user-perceived characters of render(): plainGraphemes(), else the written item's.
    qsizetype graphemes() const;
};

extern template struct ContextItem<QStringView>;
extern template struct ContextItem<QByteArrayView>;
