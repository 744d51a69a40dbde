#pragma once

#include <QString>
#include <QStringList>

// Writes one row into every table of the memory database at `path`, its texts marked with
// `tag`, as the other program would (beside any open store). The budget setting is 8000
// for the tag "a" and 2000 for any other.
void fillEveryTable(const QString &path, const QString &tag);

// The schema version, every row of every table and the full-text matches of "ship", as text.
QStringList contentOf(const QString &path);
