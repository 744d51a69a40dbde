/*
 * Lists and plays the computer's own voices by running a command-line speech tool. Both calls go
 * through runTool, which throws only when the program cannot be started; a run that ends badly is
 * left to the caller, which answers with an empty list or none. A listing is parsed from the
 * tool's output, and the id taken from it is what render() later passes back as the voice. Speech
 * comes back through a temporary file that disappears with the call.
 */
#include "Speech/SystemVoices.h"

#include "Base/KelvoError.h"
#include "Platform/ChildProcess.h"
#include "Speech/VoiceText.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

ChildProcess::Result runTool(const QString &program, const QStringList &arguments,
                             std::chrono::milliseconds timeLimit, const std::optional<QByteArray> &input = std::nullopt)
{
    ChildProcess::Result result = ChildProcess::run(program, arguments, timeLimit, std::nullopt, {}, input);
    if (result.outcome == ChildProcess::Result::Outcome::failedToStart)
        throw KelvoError(QCoreApplication::translate("SystemVoices", "Couldn't start %1: %2").arg(program, result.startError));
    return result;
}

// "fr-fr" is "fr-FR": a two-letter region is written in capitals.
QString localeTag(const QString &language)
{
    QStringList parts = language.split(QLatin1Char('-'));
    // Other lengths stay as they are: "en" has no region, and "en-029" has one of three
    // characters. In "en-gb-scotland" just the middle part changes.
    if (parts.size() >= 2 && parts[1].size() == 2)
        parts[1] = parts[1].toUpper();
    return parts.join(QLatin1Char('-'));
}

QString genderWord(const QString &ageAndGender)
{
    // Takes the last letter, so "--/M" passes "M" on. A column without such an ending gives no
    // gender.
    if (ageAndGender.endsWith(QLatin1String("/M")) || ageAndGender.endsWith(QLatin1String("/F")))
        return VoiceText::gender(ageAndGender.right(1));
    return {};
}

} // namespace

SystemVoices::SystemVoices(QString program, std::chrono::milliseconds timeLimit)
    : m_program(std::move(program))
    , m_timeLimit(timeLimit)
{
}

QList<VoiceOption> SystemVoices::parseListing(const QByteArray &listing)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QList<VoiceOption> voices;
    const QStringList lines = QString::fromUtf8(listing).split(QLatin1Char('\n'));
    // Starts at 1 to skip the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Priority, language, age/gender, voice name, file, then other languages.
        const QStringList columns = lines[i].split(spaces, Qt::SkipEmptyParts);
        // The blank piece after the final line break has no columns and is dropped here, as is any
        // line too short to hold a file column.
        if (columns.size() < 5)
            continue;
        VoiceOption voice;
        // A line "5 fr-fr --/M French_(France) roa/fr" gives the id "roa/fr", the name "French
        // (France)" and the locale "fr-FR".
        voice.id = columns[4];
        voice.name = QString(columns[3]).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
        voice.locale = localeTag(columns[1]);
        voice.detail = genderWord(columns[2]);
        voices.append(voice);
    }
    return voices;
}

QList<VoiceOption> SystemVoices::list() const
{
    const ChildProcess::Result result = runTool(m_program, {QStringLiteral("--voices")}, m_timeLimit);
    if (result.outcome != ChildProcess::Result::Outcome::finished || result.status != 0)
        return {};
    return parseListing(result.out);
}

std::optional<QByteArray> SystemVoices::render(const QString &text, const QString &voiceId) const
{
    // A private file of our own (0600, unique name) that only this run writes.
    QTemporaryFile wav;
    wav.setFileTemplate(QDir::tempPath() + QStringLiteral("/kelvo-voice-XXXXXX.wav"));
    if (!wav.open())
        return std::nullopt;
    // Closing keeps the file and its name on disk, so the tool can write to it by path; it is
    // deleted when wav goes out of scope.
    wav.close();
    // The text goes on standard input, so that a text starting with "-" is spoken.
    const ChildProcess::Result result =
        runTool(m_program, {QStringLiteral("-v"), voiceId, QStringLiteral("--stdin"), QStringLiteral("-w"), wav.fileName()},
                m_timeLimit, text.toUtf8());
    if (result.outcome != ChildProcess::Result::Outcome::finished || result.status != 0)
        return std::nullopt;
    if (!wav.open())
        return std::nullopt;
    const QByteArray bytes = wav.readAll();
    // A zero exit status does not prove that audio was written. A WAV file starts with "RIFF",
    // four bytes of size, then "WAVE" at offset 8.
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    return bytes;
}
