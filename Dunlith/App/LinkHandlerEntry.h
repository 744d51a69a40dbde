#pragma once

#include "Base/KelvoError.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <tl/expected.hpp>

// KelvoAI's desktop entry in the user's applications folder: it names the running program
// (so a claude:// link starts it, or reaches it through a later start) and declares the
// scheme, which is how the desktop picks KelvoAI as the scheme's handler.
class LinkHandlerEntry
{
public:
    LinkHandlerEntry() = delete;

    // The Exec value (before the key file's escaping) that runs `executable` with the link
    // as one argument. A plain path stays unquoted: xdg-mime takes the first word of Exec
    // literally and ignores a handler whose program it cannot find that way. A path with a
    // reserved character is quoted by the desktop entry rules.
    static QString execLine(const QString &executable);
    // The entry's text for the program at `executable`; nothing when the path holds a
    // character no entry can carry.
    static std::optional<QByteArray> contents(const QString &executable);

    // Writes <applications folder>/<id> when its text differs, then refreshes the desktop's
    // scheme cache. Nothing on success, otherwise what went wrong.
    static tl::expected<void, KelvoError> install(const QString &id, const QString &executable);
};
