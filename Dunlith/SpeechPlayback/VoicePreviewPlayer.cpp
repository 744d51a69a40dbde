#include "SpeechPlayback/VoicePreviewPlayer.h"

#include "Base/KelvoError.h"
#include "Platform/FileError.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <sys/mman.h>

#include <cerrno>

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
    // Qt's FFmpeg backend never frees the reader (and its 32 KiB buffer) it makes for a
    // QIODevice source, so the sample is handed over as a file that FFmpeg opens and closes
    // itself: one in memory only, which lives until the next preview.
    m_sample.emplace(::memfd_create("voice-preview", MFD_CLOEXEC));
    if (m_sample->get() < 0 || !FileDescriptor::writeAtStart(m_sample->get(), audio)) {
        settle(FileError::fromErrno(errno).description());
        m_sample.reset();
        return loaded;
    }
    // Qt's FFmpeg backend crashes when it plays without any audio output: the preview is
    // then only loaded, and its outcome says why it is not heard.
    m_audible = m_output.available();
    // The backend may take the sample in, or refuse it, before this returns.
    m_player->setSource(QUrl::fromLocalFile(QStringLiteral("/proc/self/fd/%1").arg(m_sample->get())));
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
    m_player->setSource(QUrl());
    m_sample.reset();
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
