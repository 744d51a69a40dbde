#include "SpeechPlayback/VoicePreviewPlayer.h"

#include "Base/KelvoError.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

VoicePreviewPlayer::Output VoicePreviewPlayer::Output::system()
{
    return {[] { return !QMediaDevices::defaultAudioOutput().isNull(); }, [](QMediaPlayer &player) { player.play(); }};
}

VoicePreviewPlayer::VoicePreviewPlayer(QObject *parent, Output output)
    : QObject(parent)
    , m_output(std::move(output))
    , m_player(new QMediaPlayer(this))
    , m_audioOutput(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_audioOutput);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &description) {
        if (error != QMediaPlayer::NoError)
            settle(description);
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            loaded();
    });
}

VoicePreviewPlayer::~VoicePreviewPlayer()
{
    stop();
}

QFuture<void> VoicePreviewPlayer::play(const QByteArray &audio)
{
    stop();
    m_loading.emplace();
    m_loading->start();
    QFuture<void> loaded = m_loading->future();
    // The player reads the device while it plays: the buffer lives until the next preview.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(audio);
    buffer->open(QIODevice::ReadOnly);
    m_buffer = std::move(buffer);
    // Qt's FFmpeg backend crashes when it plays without any audio output: the preview is
    // then only loaded, and its outcome says why it is not heard.
    m_audible = m_output.available();
    // The backend may take the sample in, or refuse it, before this returns.
    m_player->setSourceDevice(m_buffer.get(), QUrl(QStringLiteral("preview")));
    if (m_player->error() == QMediaPlayer::NoError && m_audible)
        m_output.start(*m_player);
    return loaded;
}

void VoicePreviewPlayer::loaded()
{
    if (m_audible)
        settle(std::nullopt);
    else
        settle(tr("There is no audio output to play it on. Connect speakers or headphones, then listen again."));
}

void VoicePreviewPlayer::stop()
{
    settle(std::nullopt);
    m_player->stop();
    m_player->setSourceDevice(nullptr);
    m_buffer.reset();
}

void VoicePreviewPlayer::settle(const std::optional<QString> &failure)
{
    if (!m_loading)
        return;
    if (failure)
        m_loading->setException(KelvoError(*failure));
    m_loading->finish();
    m_loading.reset();
}
