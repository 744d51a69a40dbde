#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>

#include <memory>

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

    void play(const QByteArray &audio);
    void stop();

    // The player, for callers that follow its state (and for tests).
    QMediaPlayer *player() const { return m_player; }

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    std::unique_ptr<QBuffer> m_buffer;
};
