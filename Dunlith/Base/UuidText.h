#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// UUIDs in the files the application keeps: the canonical 36-character text with hyphens,
// written upper-case, read in either case. Braces, missing hyphens or any other form are
// not accepted, so a hand-edited file cannot slip in an id that only looks right.
class UuidText
{
public:
    UuidText() = delete;

    static QString write(const QUuid &id);
    static std::optional<QUuid> read(const QString &text);
};
