#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Many memories written straight into a memory database, the same ones for the same seed:
// titles of one to six words and bodies of up to 60 (a tenth padded with blank lines),
// drawn from a few words among which some take the slow ways through grapheme counting and
// the search's tokenizer (a combining accent, a precomposed one, another script, an emoji
// sequence, a flag, line breaks of each kind); every kind, grade and task state, and stored
// texts the store does not know; times that go up by 0, 0.4 ms, 0.5 s or 1 s, so that some
// memories share an update time. One memory in a hundred belongs to no project, one in a
// hundred to each project after the first, the others to the first; one in a hundred is
// archived. Ids are "000000-memory" onwards.
// (remember() with a chosen id looks through the whole search table each time, too slow for
// thousands.)
struct GeneratedMemories
{
    unsigned seed = 54;
    int count = 10'000;
    QStringList projects {};

    void write(const QString &databasePath) const;
};

// The SHA-256 of the text's UTF-8, in hexadecimal: what a test keeps of a long expected text.
QString digest(const QString &text);
