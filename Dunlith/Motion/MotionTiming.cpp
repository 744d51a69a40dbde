/*
 * Measures a storyboard scene by scene and turns each breach into an English sentence with the
 * measured value and the limit. Word counts rest on user-perceived characters and Unicode
 * properties from ICU, so they work for scripts beyond Latin. The one thing carried from scene to
 * scene is the previous scene's label set, which makes the order of the storyboard matter. The
 * resulting sentences can then be passed to repairRequest, which wraps them into a message.
 */
#include "Motion/MotionTiming.h"

#include "Base/SpacesAndTabs.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace {

// Slack for times that are not exact: with a limit of 7 s, a scene of 7.005 s still passes.
constexpr double lengthTolerance = 0.01;
constexpr double secondsPerWord = 0.3;
constexpr double readingBase = 1;
constexpr double readingAllowance = 0.25;
constexpr double wordsPerSecond = 2.5;
constexpr double breathingRoom = 0.4;
constexpr double leastSpeakingTime = 0.1;
constexpr double shortestClosingScene = 3.5;
constexpr char16_t labelSeparator = u'\u00B7';

// Goes through UCS-4 so that a surrogate pair yields its real code point and not half of it; an
// empty view yields 0.
char32_t firstCodePoint(QStringView character)
{
    return character.isEmpty() ? 0 : character.toUcs4().constFirst();
}

// The user-perceived characters of a text.
QList<QStringView> characters(QStringView text)
{
    // The views point into the given text, which has to outlive the list.
    QList<QStringView> list;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // toNextBoundary returns -1 once the end is passed, which ends the loop; empty text gives an
    // empty list.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        list.append(text.mid(start, end - start));
        start = end;
    }
    return list;
}

// Only the first code point decides, so a letter followed by combining marks counts as a letter.
bool isWordCharacter(QStringView character)
{
    const UChar32 c = UChar32(firstCodePoint(character));
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Covers the no-break space as well, but not line breaks, which Unicode classes as control
// characters.
bool isSpaceSeparatorOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Labels of on-screen text: the pieces between middle dots, in canonical form.
QStringList labels(const QString &onScreenText)
{
    QStringList list;
    for (const QStringView piece : QStringView(onScreenText).split(labelSeparator, Qt::SkipEmptyParts)) {
        const QString label = trimmedWhere(piece, isSpaceSeparatorOrTab);
        // A piece of spaces alone is dropped here, since SkipEmptyParts removes only pieces of
        // zero length. Normalising makes composed and decomposed accents compare equal in the
        // label set.
        if (!label.isEmpty())
            list.append(label.normalized(QString::NormalizationForm_C));
    }
    return list;
}

// Rounded to one decimal, halves away from zero, then as C's "%g" (never localised).
QString seconds(double value)
{
    // Adding 0.0 turns negative zero into zero, so -0.04 prints as "0" and not "-0".
    const double rounded = std::round(value * 10) / 10 + 0.0;
    return QString::asprintf("%g", rounded);
}

QString number(qsizetype value)
{
    return QString::number(value);
}

} // namespace

qsizetype MotionTiming::words(const QString &text)
{
    qsizetype count = 0;
    bool inPiece = false;
    bool pieceCounts = false;
    for (const QStringView character : characters(text)) {
        if (u_hasBinaryProperty(UChar32(firstCodePoint(character)), UCHAR_WHITE_SPACE)) {
            // Runs of white space add nothing, because the flag is already cleared. "Ship it -
            // now" gives 3: the dash forms a piece without a letter or number.
            count += pieceCounts ? 1 : 0;
            inPiece = false;
            pieceCounts = false;
            continue;
        }
        inPiece = true;
        pieceCounts = pieceCounts || isWordCharacter(character);
    }
    // The last piece has no white space after it to close it, so it is counted here.
    return count + (inPiece && pieceCounts ? 1 : 0);
}

QStringList MotionTiming::problems(const QList<MotionScene> &storyboard, MotionPace pace)
{
    const int longest = longestSceneSeconds(pace);
    QStringList found;
    QSet<QString> previousLabels;
    for (qsizetype i = 0; i < storyboard.size(); ++i) {
        const MotionScene &scene = storyboard[i];
        const QString n = number(i + 1);
        const double d = scene.end - scene.start;

        if (d > longest + lengthTolerance)
            found.append(QStringLiteral("Scene ") + n + QStringLiteral(" lasts ") + seconds(d) + QStringLiteral(" s, over the ")
                         + seconds(longest) + QStringLiteral(" s limit of a ") + toRaw(pace) + QStringLiteral(" video."));

        const QStringList sceneLabels = labels(scene.onScreenText);
        qsizetype shown = 0;
        for (const QString &label : sceneLabels) {
            // A label still on screen from the previous scene has already been read and costs no
            // time again.
            if (!previousLabels.contains(label))
                shown += words(label);
        }
        // Replaced, not extended: a label that is absent for one scene counts as new when it
        // returns.
        previousLabels = QSet<QString>(sceneLabels.cbegin(), sceneLabels.cend());
        // For a 3 s scene the bound is 3.25 s: 7 new words need 3.1 s and pass, 8 need 3.4 s and
        // fail, and the reported maximum is trunc(2.25 / 0.3) = 7.
        if (shown > 0 && shown * secondsPerWord + readingBase > d + readingAllowance) {
            const qsizetype fits = std::max<qsizetype>(0, qsizetype(std::trunc((d + readingAllowance - readingBase) / secondsPerWord)));
            found.append(QStringLiteral("Scene ") + n + QStringLiteral(" shows ") + number(shown) + QStringLiteral(" words in ")
                         + seconds(d) + QStringLiteral(" s; at 0.3 s per word plus 1 s it fits at most ") + number(fits)
                         + QStringLiteral("."));
        }

        const qsizetype spoken = words(scene.voiceover);
        // For a 5 s scene, 4.6 s of speech at 2.5 words per second plus one word gives 12.5, so 12
        // words pass and 13 fail. The lower bound on speaking time lets even the shortest scene
        // hold one word.
        if (spoken > 0 && spoken > std::max(leastSpeakingTime, d - breathingRoom) * wordsPerSecond + 1) {
            const qsizetype fits = qsizetype(std::trunc(std::max(0.0, d - breathingRoom) * wordsPerSecond)) + 1;
            found.append(QStringLiteral("Scene ") + n + QStringLiteral(" voiceover has ") + number(spoken) + QStringLiteral(" words in ")
                         + seconds(d) + QStringLiteral(" s; it fits at most ") + number(fits) + QStringLiteral("."));
        }
    }
    // A single-scene video has no separate closing scene and is exempt; a last scene of exactly
    // 3.5 s passes.
    if (storyboard.size() >= 2) {
        const MotionScene &last = storyboard.constLast();
        const double d = last.end - last.start;
        if (d < shortestClosingScene)
            found.append(QStringLiteral("The last scene lasts ") + seconds(d) + QStringLiteral(" s; it needs at least 3.5 s."));
    }
    return found;
}

// Builds one line per problem between a fixed heading and a fixed instruction. Both fixed lines
// appear even for an empty list.
QString MotionTiming::repairRequest(const QStringList &problems)
{
    QStringList lines {QStringLiteral("Your answer above fails these measured checks:")};
    for (const QString &problem : problems)
        lines.append(QStringLiteral("- ") + problem);
    lines.append(QStringLiteral("Fix them by cutting words or splitting scenes, keeping the video's total length, its facts and everything that passes. Update the storyboard, the voiceover script and the prompt so they agree, then return the whole corrected answer."));
    return lines.join(QLatin1Char('\n'));
}
