#include "Speech/SystemVoices.h"
#include "SpeechPlayback/VoicePreviewPlayer.h"

#include <QMediaPlayer>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(VoicePreviewPlayer, LoadsAWavPreviewFromMemory)
{
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    const auto wav = SystemVoices().render("Bonjour tout le monde", "roa/fr");
    ASSERT_TRUE(wav);
    VoicePreviewPlayer player;
    QSignalSpy durations(player.player(), &QMediaPlayer::durationChanged);
    player.play(*wav);
    if (player.player()->duration() <= 0)
        durations.wait(10000);
    EXPECT_GT(player.player()->duration(), 0);
    EXPECT_EQ(player.player()->error(), QMediaPlayer::NoError);

    player.play(*wav);
    player.stop();
    EXPECT_EQ(player.player()->playbackState(), QMediaPlayer::StoppedState);
}
