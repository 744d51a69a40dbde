#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

// Texts made only of characters below U+0300, where nothing joins a character to its
// neighbour but a line feed after a carriage return: their user-perceived characters are
// counted without a boundary search. The context builder weighs every memory of a project
// this way.

// The user-perceived characters of a text below U+0300; nothing for any other text.
std::optional<qsizetype> plainGraphemes(QStringView text);
// The same for valid UTF-8 (ASCII, and two-byte sequences up to U+02FF); nothing for any
// other bytes.
std::optional<qsizetype> plainGraphemes(QByteArrayView utf8);

qsizetype lineFeeds(QStringView text);
qsizetype lineFeeds(QByteArrayView utf8);

// What QString::trimmed() leaves of the text that `utf8` decodes to, where the white space
// at its ends is below U+0300 (ASCII white space, U+0085 and U+00A0); other white space
// stays, and with it a character that makes the text not plain.
QByteArrayView trimmedUtf8(QByteArrayView utf8);
