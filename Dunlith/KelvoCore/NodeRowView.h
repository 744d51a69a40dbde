#pragma once

#include "KelvoCore/NodeKind.h"
#include "KelvoCore/Reliability.h"
#include "KelvoCore/TaskStatus.h"

#include <QByteArrayView>

#include <optional>

// One memory as its row holds it, for a reader that weighs many memories and keeps few of
// them: the texts are the row's UTF-8 bytes, valid only while the reader is called, and
// enumeration texts are read as readNode() reads them.
struct NodeRowView
{
    // SQLite's own key of the row, valid within one reading() of the store.
    qint64 rowId = 0;
    QByteArrayView id {};
    QByteArrayView title {};
    QByteArrayView body {};
    NodeKind kind = NodeKind::Note;
    Reliability reliability = Reliability::Inferred;
    std::optional<TaskStatus> taskStatus {};
    // Seconds since 1970, as stored.
    double updatedAt = 0;
};
