#pragma once

#include "Dashboards/DashboardLayout.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

// The whole content of layouts.json: one compact JSON object
//   {"layouts": [{"id", "name", "widgets": [{"id", "kind", "size"}]}], "activeID"}
// with UUIDs as upper-case 36-character texts. Every key is required and keys not listed
// are ignored; a missing key, a wrong type, a text that is not such a UUID or a kind or
// size that names no case rejects the whole file.
struct DashboardFile
{
    QList<DashboardLayout> layouts {};
    QUuid activeID {};

    // Throws KelvoError with the reason when the bytes are not such a file. A later layout
    // that repeats an earlier layout's id, and a widget that repeats an id within its
    // layout, get fresh ids: nothing is dropped, and every id addresses one thing.
    static DashboardFile decode(const QByteArray &bytes);
    QByteArray encode() const;

    friend bool operator==(const DashboardFile &, const DashboardFile &) = default;
};
