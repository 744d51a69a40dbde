/*
 * Shortens a model id to a family name and a version, such as "claude-opus-4-1-20250805" to "Opus
 * 4.1".
 */
#include "Activity/ModelName.h"

#include <QStringList>

namespace {
// The first letter of each word upper-case, the others lower-case.
QString capitalised(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool startOfWord = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, so that case conversion does not see half of
        // it.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (character.at(0).isSpace()) {
            result += character;
            startOfWord = true;
            continue;
        }
        result += startOfWord ? character.toUpper() : character.toLower();
        startOfWord = false;
    }
    return result;
}

bool isVersionPiece(const QString &piece)
{
    const QList<uint> codePoints = piece.toUcs4();
    // The limit of two characters keeps a date such as "20250805" out of the version.
    if (codePoints.size() > 2)
        return false;
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [](uint c) { return QChar::isNumber(char32_t(c)); });
}
} // namespace

QString ModelName::shortName(const QString &modelId)
{
    QString rest = modelId;
    rest.remove(QStringLiteral("claude-"));
    const QStringList pieces = rest.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // An id with nothing left, such as "claude-", is returned unchanged.
    if (pieces.isEmpty())
        return modelId;
    QStringList versions;
    // The version ends at the first piece that does not qualify; whatever follows it is dropped.
    for (qsizetype i = 1; i < pieces.size() && isVersionPiece(pieces.at(i)); ++i)
        versions.append(pieces.at(i));
    const QString family = capitalised(pieces.constFirst());
    return versions.isEmpty() ? family : family + QLatin1Char(' ') + versions.join(QLatin1Char('.'));
}
