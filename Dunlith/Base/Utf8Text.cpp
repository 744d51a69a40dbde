#include "Base/Utf8Text.h"

#include <QStringDecoder>

#include <optional>

namespace {

// The bytes that may follow `lead` as its first continuation byte, as UTF-8 allows them (no
// overlong forms, no surrogates, nothing beyond U+10FFFF), and how many continuation bytes
// it takes; none for a byte that begins no sequence.
struct Sequence
{
    unsigned char lowest;
    unsigned char highest;
    int continuations;
};

std::optional<Sequence> sequenceAfter(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return Sequence {0x80, 0xBF, 1};
    if (lead == 0xE0)
        return Sequence {0xA0, 0xBF, 2};
    if (lead == 0xED)
        return Sequence {0x80, 0x9F, 2};
    if (lead >= 0xE1 && lead <= 0xEF)
        return Sequence {0x80, 0xBF, 2};
    if (lead == 0xF0)
        return Sequence {0x90, 0xBF, 3};
    if (lead >= 0xF1 && lead <= 0xF3)
        return Sequence {0x80, 0xBF, 3};
    if (lead == 0xF4)
        return Sequence {0x80, 0x8F, 3};
    return std::nullopt;
}

// How many bytes of the sequence beginning at `at` are right: all of it when it is whole,
// otherwise its longest beginning that a sequence could have, at least the first byte.
qsizetype soundLength(QByteArrayView utf8, qsizetype at, bool &whole)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    whole = lead < 0x80;
    const std::optional<Sequence> sequence = sequenceAfter(lead);
    if (!sequence)
        return 1;
    qsizetype length = 1;
    for (int i = 0; i < sequence->continuations && at + length < utf8.size(); ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + length]);
        const bool allowed = i == 0 ? next >= sequence->lowest && next <= sequence->highest : next >= 0x80 && next <= 0xBF;
        if (!allowed)
            return length;
        ++length;
    }
    whole = length == sequence->continuations + 1;
    return length;
}

QString decodedAsItStands(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// Each run of bytes that is not UTF-8 as one U+FFFD per broken sequence, as JavaScript's
// reader (the Claude programs') takes it: a sequence cut short, such as the first two bytes
// of a three-byte character, is one character, where Qt gives one per byte.
QString decodedAsJavaScriptDoes(QByteArrayView utf8)
{
    QString text;
    qsizetype validFrom = 0;
    for (qsizetype at = 0; at < utf8.size();) {
        bool whole = false;
        const qsizetype length = soundLength(utf8, at, whole);
        if (!whole) {
            text += decodedAsItStands(utf8.sliced(validFrom, at - validFrom));
            text += QChar(QChar::ReplacementCharacter);
            validFrom = at + length;
        }
        at += length;
    }
    return text + decodedAsItStands(utf8.sliced(validFrom));
}

} // namespace

QString utf8Text(QByteArrayView utf8)
{
    QString text = utf8.startsWith("\xEF\xBB\xBF") ? decodedAsItStands(utf8) : QString::fromUtf8(utf8);
    // Only bytes that are not UTF-8 can need a second look.
    if (text.contains(QChar(QChar::ReplacementCharacter)) && !QUtf8StringView(utf8).isValidUtf8())
        return decodedAsJavaScriptDoes(utf8);
    return text;
}
