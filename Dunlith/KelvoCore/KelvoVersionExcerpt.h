#pragma once

#include "KelvoCore/KelvoNodeVersion.h"

#include <QtGlobal>

// An earlier version of a memory as a history lists it: its title and body are only their
// beginnings (a memory has no size limit, and an AI client may keep a thousand versions of
// one); `id` names the whole version for restoring it.
struct KelvoVersionExcerpt
{
    qint64 id = 0;
    KelvoNodeVersion version {};

    bool operator==(const KelvoVersionExcerpt &) const = default;
};
