#pragma once

#include <QByteArrayView>
#include <QString>

// UTF-8 text as it stands. QString::fromUtf8 takes a U+FEFF at the start of the bytes it is
// given for a byte-order mark and drops it; in a JSON string, a property list or a log line
// that character belongs to the text (the key "\ufeffa" is not the key "a"), so it is kept.
// Bytes that are not UTF-8 become U+FFFD, one for each sequence that is broken or cut short,
// as JavaScript reads them.
QString utf8Text(QByteArrayView utf8);
