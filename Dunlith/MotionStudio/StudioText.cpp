/*
 * Turns the studio's data into the short texts and lists its views show: badges, history lines,
 * scene times, voice titles and language choices. The functions keep no state and work from their
 * arguments alone. Missing or unusable values are left out or replaced by a dash, so callers need
 * not check them first.
 */
#include "MotionStudio/StudioText.h"

#include <QCoreApplication>
#include <QSet>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>

namespace {

const QString separator = QStringLiteral(" · ");

// The largest magnitude that converts to a 64-bit whole number without overflow.
constexpr double wholeLimit = 9.0e18;

// Refuses NaN, infinities and magnitudes from 9.0e18 up. Converting such a value to qint64 would
// be undefined, so storyboardSeconds() must ask this first.
bool usable(double seconds)
{
    return std::isfinite(seconds) && std::fabs(seconds) < wholeLimit;
}

} // namespace

namespace StudioText {

QString ideaBadge(qint64 seconds, MotionFormat format)
{
    return QString::number(seconds) + QStringLiteral(" s") + separator + frameSizeText(format);
}

// Without an entry or its brief only the engine remains. With both, the frame sizes are joined by
// " + " after the duration, as in "30 s · size + size · engine".
QString historyDetail(const std::optional<MotionHistoryEntry> &entry, const QString &engine)
{
    QStringList parts;
    if (entry && entry->brief) {
        QStringList sizes;
        for (MotionFormat format : entry->brief->formats())
            sizes.append(frameSizeText(format));
        parts.append(QString::number(entry->brief->durationSeconds) + QStringLiteral(" s") + separator
                     + sizes.join(QStringLiteral(" + ")));
    }
    parts.append(engine);
    return parts.join(separator);
}

// The length is the end of the last scene in the list, not a sum, so the scenes must be in time
// order. Halves round away from zero: an end of 29.5 gives 30.
std::optional<qint64> storyboardSeconds(const QList<MotionScene> &scenes)
{
    if (scenes.isEmpty() || !usable(scenes.last().end))
        return std::nullopt;
    return qint64(std::round(scenes.last().end));
}

QString sceneTime(double start, double end)
{
    if (!usable(start) || !usable(end))
        return QStringLiteral("—");
    // asprintf() ignores the interface locale, so the decimal sign is a point: 0 and 3.5 give
    // "0.0–3.5 s".
    return QString::asprintf("%.1f–%.1f s", start, end);
}

QString voiceTitle(const VoiceOption &voice)
{
    QStringList parts;
    if (!voice.name.isEmpty())
        parts.append(voice.name);
    if (!voice.detail.isEmpty())
        parts.append(voice.detail);
    if (!voice.styles.isEmpty())
        parts.append(QCoreApplication::translate("StudioText", "%1 styles").arg(voice.styles.size()));
    return parts.join(separator);
}

QList<VoiceOption> matchingVoices(const QList<VoiceOption> &voices, const QString &language)
{
    QList<VoiceOption> matching;
    for (const VoiceOption &voice : voices) {
        // A voice without a locale fits every language. Otherwise the whole code must match, so an
        // "en-GB" voice is not offered for "en-US".
        if (voice.locale.isEmpty() || voice.locale == language)
            matching.append(voice);
    }
    return matching;
}

QStringList languages(const QList<VoiceOption> &voices, VoiceProvider provider, const QString &language)
{
    QSet<QString> loaded;
    for (const VoiceOption &voice : voices) {
        if (!voice.locale.isEmpty())
            loaded.insert(voice.locale);
    }
    QSet<QString> codes;
    // The fixed list serves providers whose voices are not tied to one language, and the time
    // before voices with a locale are loaded.
    if (isMultilingual(provider) || loaded.isEmpty()) {
        codes = {QStringLiteral("fr-FR"), QStringLiteral("en-US"), QStringLiteral("en-GB"), QStringLiteral("es-ES"),
                 QStringLiteral("de-DE"), QStringLiteral("it-IT"), QStringLiteral("pt-BR")};
    } else {
        codes = loaded;
    }
    // Keeps the current choice in the list even when no loaded voice speaks it; the set prevents a
    // duplicate.
    codes.insert(language);
    QStringList sorted(codes.cbegin(), codes.cend());
    // A QSet has no stable order, so sorting keeps the list the same from one call to the next.
    sorted.sort();
    return sorted;
}

QString languageTitle(const QString &code, const QLocale &interfaceLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    // Needs its own variable: the StringPiece below only points at these bytes.
    const QByteArray tag = code.toUtf8();
    const icu::Locale locale = icu::Locale::forLanguageTag(icu::StringPiece(tag.constData(), int(tag.size())), status);
    const icu::Locale display(interfaceLocale.name().toUtf8().constData());
    icu::UnicodeString language;
    icu::UnicodeString name;
    locale.getDisplayLanguage(display, language);
    locale.getDisplayName(display, name);
    const auto text = [](const icu::UnicodeString &value) {
        // The length is passed because ICU's buffer need not end in a null character.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(value.getBuffer()), value.length());
    };
    // ICU gives back the language code itself for a language it has no name for.
    const bool known = U_SUCCESS(status) && locale.getLanguage()[0] != '\0'
        && text(language) != QString::fromLatin1(locale.getLanguage());
    // In an English interface "fr-FR" becomes "French (France) (fr-FR)"; a code without a known
    // name appears twice, as "code (code)".
    return (known ? text(name) : code) + QStringLiteral(" (") + code + QLatin1Char(')');
}

} // namespace StudioText
