// A memory's context item counted from its texts, without writing it, must count what the
// written item counts, for the record read by the caller (UTF-16) and for the row read from
// the database (UTF-8).
#include "KelvoCore/ContextItem.h"
#include "KelvoCore/PlainText.h"

#include "Base/Graphemes.h"

#include <gtest/gtest.h>

namespace {

// Owns the strings of a case. The items built from it hold only views, so the case has to outlive
// them.
struct Texts
{
    QString id;
    QString title;
    QString body;
};

// Fixes the kind and the task status, so that the cases differ only in their texts and, where a
// test asks for it, in the reliability.
template <typename Text>
ContextItem<Text> itemOf(Text id, Text title, Text body, Reliability reliability = Reliability::Inferred)
{
    return {id, title, body, NodeKind::Task, reliability, TaskStatus::InProgress};
}

} // namespace

TEST(ContextItem, CountsFromItsTextsWhatItsWrittenItemCounts)
{
    const struct
    {
        const char *what;
        Texts texts;
        // Whether plainGraphemes() must give a count. Where it must not, graphemes() still has to
        // be right.
        bool plain;
    } cases[] {
        {"ASCII", {"0123456789", "Title", "A body."}, true},
        {"line breaks of both kinds", {"0123456789", "a\r\nb", "x\r\ny\nz\r\n"}, true},
        {"a carriage return before the markup", {"0123456789", "T\r", "\r"}, true},
        {"a lone carriage return inside", {"0123456789", "a\rb", "c\rd"}, true},
        {"letters with accents of their own", {"0123456789", "Caf\u00e9", "na\u00efve \u00e7a"}, true},
        {"white space below U+0300 around the body", {"0123456789", "T", "\u00a0\u0085 body \u00a0\n"}, true},
        {"a body of white space only", {"0123456789", "T", "\u00a0 \u0085\t"}, true},
        {"a short id", {"abc", "T", ""}, true},
        {"an id with a line break", {"ab\r\ncdefghijkl", "T", ""}, true},
        {"a combining accent after the markup", {"0123456789", "\u0301T", "\u0301b"}, false},
        {"a combining accent after the indent", {"0123456789", "T", "a\n\u0301b"}, false},
        {"white space from U+0300 on around and inside the body", {"0123456789", "T", "\u3000bo\u3000dy\u2028"}, false},
        {"an emoji sequence", {"0123456789", "\U0001F469\u200D\U0001F4BB", "\U0001F1EB\U0001F1F7"}, false},
        {"other scripts", {"\u65e5\u672c\u8a9e0123456789", "\u65e5\u672c", "\u1100\u1161\u11A8"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ContextItem<QStringView> utf16 = itemOf<QStringView>(c.texts.id, c.texts.title, c.texts.body);
        // Kept in named arrays because the UTF-8 item only views their bytes; temporaries would be
        // gone before render() reads them.
        const QByteArray id = c.texts.id.toUtf8(), title = c.texts.title.toUtf8(), body = c.texts.body.toUtf8();
        const ContextItem<QByteArrayView> utf8 = itemOf<QByteArrayView>(id, title, body);
        // The UTF-16 rendering is the reference for both encodings: the UTF-8 item must write the
        // same text and reach the same count.
        const QString written = utf16.render();
        EXPECT_EQ(utf8.render(), written);
        EXPECT_EQ(utf16.plainGraphemes().has_value(), c.plain);
        EXPECT_EQ(utf8.plainGraphemes().has_value(), c.plain);
        EXPECT_EQ(utf16.graphemes(), graphemeCount(written));
        EXPECT_EQ(utf8.graphemes(), graphemeCount(written));
    }
}

TEST(ContextItem, BytesThatAreNoUtf8AreWeighedAsTheyAreWritten)
{
    // A sequence cut off at the end, a lone continuation byte, an overlong form and a cut sequence
    // before a no-break space. The last one is valid UTF-8, the combining accent U+0301 before
    // "x", and is not plain either.
    for (const QByteArray &body : {QByteArray("caf\xC3"), QByteArray("\x85 lead"), QByteArray("\xC0\xAF"),
                                   QByteArray("a\xE2\xC2\xA0"), QByteArray("\xCC\x81x")}) {
        // Shown in hexadecimal, as these bytes do not all decode to text.
        SCOPED_TRACE(body.toHex().toStdString());
        const ContextItem<QByteArrayView> item = itemOf<QByteArrayView>("0123456789", "T", body, Reliability::Verified);
        EXPECT_FALSE(item.plainGraphemes().has_value());
        EXPECT_EQ(item.graphemes(), graphemeCount(item.render()));
    }
}

TEST(PlainText, TrimsUtf8AsTheDecodedTextIsTrimmed)
{
    const struct
    {
        const char *text;
        // Whether the text left after trimming must have a plain count.
        bool plain;
    } cases[] {
        {"  both ends \t\n", true},
        {"\xC2\xA0\xC2\x85x\xC2\xA0", true},
        {"\xC2\xA0", true},
        {"", true},
        {"inside \xC2\xA0 stays", true},
        {"\r\n", true},
        // What is left is no plain text, so it is weighed by writing it.
        {"\xC2\xA0\xC2", false},
        {"\xE2\x80\xA8x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QByteArray(c.text).toHex().toStdString());
        const QByteArrayView trimmed = trimmedUtf8(c.text);
        ASSERT_EQ(plainGraphemes(trimmed).has_value(), c.plain);
        // Only plain remainders are compared with QString::trimmed(). For example C2 A0 C2 85 78
        // C2 A0 must leave the single byte 78, "x", while C2 A0 C2 leaves a lead byte without its
        // continuation and ends at the check above.
        if (c.plain) {
            EXPECT_EQ(QString::fromUtf8(trimmed), QString::fromUtf8(c.text).trimmed());
        }
    }
}
