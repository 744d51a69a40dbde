#include "SpeechPlayback/VoicePreviewPlayer.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

VoicePreviewPlayer::VoicePreviewPlayer(QObject *parent)
    : QObject(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
}

VoicePreviewPlayer::~VoicePreviewPlayer()
{
    m_player->stop();
    m_player->setSourceDevice(nullptr);
}

void VoicePreviewPlayer::play(const QByteArray &audio)
{
    stop();
    // The player reads the device while it plays: the buffer lives until the next preview.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(audio);
    buffer->open(QIODevice::ReadOnly);
    m_player->setSourceDevice(buffer.get(), QUrl(QStringLiteral("preview")));
    m_buffer = std::move(buffer);
    // Qt's FFmpeg backend crashes when it plays without any audio output: the preview is
    // then only loaded.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    m_player->play();
}

void VoicePreviewPlayer::stop()
{
    m_player->stop();
    m_player->setSourceDevice(nullptr);
    m_buffer.reset();
}
