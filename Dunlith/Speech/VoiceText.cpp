/*
 * Normalises the words of a voice list: gender() matches the known codes whatever their case and
 * translates them, and hands any other code to capitalised().
 */
#include "Speech/VoiceText.h"

#include <QCoreApplication>

QString VoiceText::capitalised(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        // A digit also continues a word: "3d voice" becomes "3d Voice", while "en-us" becomes
        // "En-Us".
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

QString VoiceText::gender(const QString &code)
{
    const QString word = code.trimmed().toLower();
    if (word == QLatin1String("female") || word == QLatin1String("f"))
        return QCoreApplication::translate("VoiceText", "Female");
    if (word == QLatin1String("male") || word == QLatin1String("m"))
        return QCoreApplication::translate("VoiceText", "Male");
    if (word == QLatin1String("neutral"))
        return QCoreApplication::translate("VoiceText", "Neutral");
    return capitalised(code);
}
