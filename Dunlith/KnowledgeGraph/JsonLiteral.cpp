/*
 * Turns single values into UTF-8 JSON text. Strings are scanned one UTF-16 unit at a time:
 * stretches that need no escape are copied in one go, and only the units between them are
 * replaced. The single, optional and array forms all go through that scan, so the escaping rules
 * live in one place.
 */
#include "KnowledgeGraph/JsonLiteral.h"

#include <QLocale>

#include <algorithm>

namespace JsonLiteral {

namespace {

// Takes four bits at a time, highest first: for 0x2028 the shifts 12, 8, 4 and 0 give the digits
// 2, 0, 2 and 8.
void appendEscape(QByteArray &out, char16_t unit)
{
    static const char hex[] = "0123456789abcdef";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(hex[(unit >> shift) & 0xF]);
}

// Most labels and ids are ASCII: those are copied unit by unit, without a converted copy.
void appendUtf8(QByteArray &out, QStringView run)
{
    const bool ascii = std::all_of(run.begin(), run.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out.append(run.toUtf8());
        return;
    }
    // One byte per unit is enough here because each unit is below 0x80; the array grows once and
    // is filled from its old end.
    const qsizetype at = out.size();
    out.resize(at + run.size());
    std::transform(run.begin(), run.end(), out.data() + at, [](QChar c) { return char(c.unicode()); });
}

} // namespace

void appendString(QByteArray &out, QStringView text)
{
    out.append('"');
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart)
            appendUtf8(out, text.sliced(runStart, end - runStart));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        const char *escape = nullptr;
        switch (unit) {
        case u'"': escape = "\\\""; break;
        case u'\\': escape = "\\\\"; break;
        case u'\n': escape = "\\n"; break;
        case u'\r': escape = "\\r"; break;
        case u'\t': escape = "\\t"; break;
        case u'\b': escape = "\\b"; break;
        case u'\f': escape = "\\f"; break;
        default: break;
        }
        // Surrogates are not escaped, so a pair stays within one run and is converted as a whole.
        const bool mustEscape = escape || unit < 0x20 || unit == 0x2028 || unit == 0x2029;
        if (!mustEscape)
            continue;
        flush(i);
        if (escape)
            out.append(escape);
        else
            appendEscape(out, unit);
        // For a"b the first flush writes a at i = 1, the escape follows, and the run starts again
        // at 2, so b goes out with the last flush.
        runStart = i + 1;
    }
    flush(text.size());
    out.append('"');
}

QByteArray string(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    appendString(out, text);
    return out;
}

QByteArray optionalString(const std::optional<QString> &text)
{
    return text ? string(*text) : QByteArrayLiteral("null");
}

QByteArray stringArray(const QStringList &texts)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendString(out, texts.at(i));
    }
    out.append(']');
    return out;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace JsonLiteral
