#pragma once

#include "Motion/MotionFormat.h"
#include "Motion/MotionHistoryEntry.h"
#include "Motion/MotionScene.h"
#include "Motion/VoiceProvider.h"
#include "Speech/VoiceOption.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The texts the studio's cards show for its records: idea badges, history details,
// storyboard times, voice titles and the offered languages.
namespace StudioText {

// "30 s · 1080×1920"
QString ideaBadge(qint64 seconds, MotionFormat format);
// "30 s · 1080×1920 + 1920×1080 · Local" (the formats only with a brief); the caller adds
// the date.
QString historyDetail(const std::optional<MotionHistoryEntry> &entry, const QString &engine);
// The last scene's end rounded half away from zero; none when there are no scenes or the
// end is not a finite number of seconds that a whole number can hold.
std::optional<qint64> storyboardSeconds(const QList<MotionScene> &scenes);
// "0.0–3.5 s" in every language; "—" when either time is not finite or too large.
QString sceneTime(double start, double end);
// "Jenny · female · 27 styles": the non-empty parts of the voice.
QString voiceTitle(const VoiceOption &voice);
// The voices for the language: those of its locale and those that speak any language.
QList<VoiceOption> matchingVoices(const QList<VoiceOption> &voices, const QString &language);
// The language codes the voice card offers, sorted.
QStringList languages(const QList<VoiceOption> &voices, VoiceProvider provider, const QString &language);
// "French (France) (fr-FR)" in the given locale's language; the code alone stands for a
// name that is unknown.
QString languageTitle(const QString &code, const QLocale &interfaceLocale);

} // namespace StudioText
