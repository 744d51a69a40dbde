#pragma once

#include "Speech/VoiceOption.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The voices built into the computer: espeak-ng, run from an argument list with a time
// limit. Blocking: call it from a worker.
class SystemVoices
{
public:
    explicit SystemVoices(QString program = QStringLiteral("espeak-ng"),
                          std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

    // The installed voices in the tool's order; empty when the listing is empty or
    // unreadable. Throws KelvoError when the tool cannot be started.
    QList<VoiceOption> list() const;
    // The text spoken by the voice as WAV bytes; none when the run fails or the voice is
    // unknown. Throws KelvoError when the tool cannot be started.
    std::optional<QByteArray> render(const QString &text, const QString &voiceId) const;

    // One option per listing line after the header: the file column as id, the voice name
    // with spaces, the language as a locale tag, the gender spelled out.
    static QList<VoiceOption> parseListing(const QByteArray &listing);

private:
    QString m_program;
    std::chrono::milliseconds m_timeLimit;
};
