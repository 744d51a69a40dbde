// Reading a launcher's property list: a key or text the library cannot give whole makes
// the file unreadable instead of ending the program or being cut, and every other text is
// read character for character.
#include "LauncherBundle/InfoPlist.h"

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray bigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A binary property list of one dictionary with one member, its key and value given as
// their objects (marker and content).
QByteArray binaryPlist(const QByteArray &key, const QByteArray &value)
{
    QByteArray bytes = QByteArray("bplist00") + "\xD1\x01\x02";
    const qsizetype keyAt = bytes.size();
    bytes += key;
    const qsizetype valueAt = bytes.size();
    bytes += value;
    const qsizetype table = bytes.size();
    bytes += char(8);
    bytes += char(keyAt);
    bytes += char(valueAt);
    return bytes + QByteArray(6, '\0') + char(1) + char(1) + bigEndian64(3) + bigEndian64(0) + bigEndian64(quint64(table));
}

QByteArray xmlPlist(const QByteArray &key, const QByteArray &value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>" + key + "</key><string>"
           + value + "</string></dict></plist>\n";
}

QByteArray ascii(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes(1, char(0x60 | text.size()));
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

} // namespace

TEST(InfoPlist, aTextWithUPlus0000MakesTheFileUnreadable)
{
    struct Case { const char *what; QByteArray bytes; };
    const Case cases[] = {
        {"a UTF-16 key (the library would abort)",
         QByteArray::fromHex("62706c6973743030d101026200e900005178080b10000000000000010100000000000000030000000000"
                             "0000000000000000000012")},
        {"an ASCII key (the library would cut it)", binaryPlist(ascii(QByteArray("a\0b", 3)), ascii("x"))},
        {"an ASCII value", binaryPlist(ascii("DunlithProfileID"), ascii(QByteArray("a\0b", 3)))},
        {"a long key, its length after the marker",
         binaryPlist("\x5F\x10\x14" + QByteArray("DunlithProfileID\0xyz", 20), ascii("x"))},
        {"the XML form", xmlPlist(QByteArray("a\0b", 3), "x")},
    };
    ASSERT_EQ(cases[0].bytes.size(), 53);
    for (const Case &c : cases)
        EXPECT_EQ(InfoPlist::decode(c.bytes), std::nullopt) << c.what;
}

TEST(InfoPlist, aLeadingUPlusFEFFIsPartOfTheText)
{
    const QString key = QStringLiteral("\uFEFF\u00E9");
    const QString value = QStringLiteral("\uFEFFx");
    const QVariantMap expected {{key, value}};

    EXPECT_EQ(InfoPlist::decode(binaryPlist(utf16(key), utf16(value))), expected);
    EXPECT_EQ(InfoPlist::decode(xmlPlist(key.toUtf8(), value.toUtf8())), expected);
    EXPECT_EQ(InfoPlist::decode(binaryPlist(utf16(QStringLiteral("\u00E9")), ascii("x"))),
              (QVariantMap {{QStringLiteral("\u00E9"), QStringLiteral("x")}}));
}
