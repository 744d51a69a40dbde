/*
 * Reads a size-limited UTF-8 file and splits text into lines without their breaks.
 */
#include "Extensions/MarkdownFileText.h"

#include "Platform/RegularFile.h"

#include <QStringDecoder>

std::optional<QString> MarkdownFileText::readUtf8(const QString &path)
{
    const auto bytes = RegularFile::read(path, {.maxBytes = largest, .links = FileLinks::followAnywhere});
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(*bytes);
    // The decoder replaces malformed bytes instead of stopping, so the error has to be asked for
    // after decoding.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool MarkdownFileText::isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringList MarkdownFileText::lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i)))
            continue;
        result.append(text.mid(start, i - start));
        // CR LF counts as one break: without the skip, "a\r\nb" would give an empty line between
        // "a" and "b".
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A final break opens no further line: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // one, and empty text gives none.
    if (start < text.size())
        result.append(text.mid(start));
    return result;
}
