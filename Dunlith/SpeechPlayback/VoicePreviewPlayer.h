#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <functional>
#include <optional>

class QAudioOutput;
class QMediaPlayer;

// Plays a voice preview (MP3 or WAV bytes) from memory. A new preview replaces the one
// playing. Without any audio output the preview is loaded but not played, and says so.
// Lives on the main thread.
class VoicePreviewPlayer : public QObject
{
    Q_OBJECT

public:
    // The desktop's audio output: whether there is one, asked at each preview, and how a
    // sample starts on it.
    struct Output
    {
        std::function<bool()> available;
        std::function<void(QMediaPlayer &)> start;
        // The system's default output.
        static Output system();
    };

    explicit VoicePreviewPlayer(QObject *parent = nullptr, Output output = Output::system());
    ~VoicePreviewPlayer() override;

    // Finishes once the player has taken the sample in and started it; fails with a
    // KelvoError carrying the player's description when it cannot decode it, or saying that
    // there is no audio output to play it on. A sample replaced before that finishes without
    // a failure.
    QFuture<void> play(const QByteArray &audio);
    void stop();

    // The player, for callers that follow its state (and for tests).
    QMediaPlayer *player() const { return m_player; }

private:
    void settle(const std::optional<QString> &failure);
    void loaded();

    Output m_output;
    QMediaPlayer *m_player;
    QAudioOutput *m_audioOutput;
    // The sample being played, in a file that lives in memory only.
    std::optional<FileDescriptor> m_sample;
    // Whether the sample being loaded has an output to play on.
    bool m_audible = false;
    // The outcome of the sample being loaded.
    std::optional<QPromise<void>> m_loading;
};
