#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;

// Plays a voice preview (MP3 or WAV bytes) from memory. A new preview replaces the one
// playing. Without any audio output the preview is loaded but not played. Lives on the
// main thread.
class VoicePreviewPlayer : public QObject
{
    Q_OBJECT

public:
    explicit VoicePreviewPlayer(QObject *parent = nullptr);
    ~VoicePreviewPlayer() override;

    // Finishes once the player has taken the sample in; fails with a KelvoError carrying
    // the player's description when it cannot decode it. A sample replaced before that
    // finishes without a failure.
    QFuture<void> play(const QByteArray &audio);
    void stop();

    // The player, for callers that follow its state (and for tests).
    QMediaPlayer *player() const { return m_player; }

private:
    void settle(const std::optional<QString> &failure);

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    std::unique_ptr<QBuffer> m_buffer;
    // The outcome of the sample being loaded.
    std::optional<QPromise<void>> m_loading;
};
