/*
 * Plays samples through VoicePreviewPlayer as if the desktop had no audio output and checks how
 * the returned future ends: with a KelvoError when the sample cannot be decoded or heard, without
 * one when it is stopped. The tests wait for the future with the event loop running and only then
 * ask for its failure. The QMediaPlayer inside is inspected to tell a sample that was read but not
 * played from one that was not read.
 */
#include "Speech/SystemVoices.h"
#include "SpeechPlayback/VoicePreviewPlayer.h"

#include "Base/KelvoError.h"

#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the event loop running while it waits, since media events are delivered through it. False
// means ten seconds passed.
bool finishes(const QFuture<void> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

// The description a failed sample carries; nothing when it did not fail.
std::optional<QString> failure(QFuture<void> future)
{
    try {
        // Rethrows the exception stored in the future. It blocks without running the event loop,
        // so finishes() has to come first.
        future.waitForFinished();
    } catch (const KelvoError &error) {
        return error.description();
    }
    return std::nullopt;
}

// A desktop without any audio output.
VoicePreviewPlayer::Output silentDesktop()
{
    // The first function says whether there is an output, the second would start playback;
    // reaching the second fails the test.
    return {[] { return false; }, [](QMediaPlayer &) { ADD_FAILURE() << "started without an output"; }};
}

} // namespace

// Without an audio output the sample is taken in but cannot be heard: the preview says so
// instead of passing for played.
TEST(VoicePreviewPlayer, LoadsAWavPreviewFromMemoryAndSaysWhenNothingCanPlayIt)
{
    // Qt Multimedia reads this when it loads its backend, so it has to be set before the player is
    // made.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    const auto wav = SystemVoices().render("Bonjour tout le monde", "roa/fr");
    ASSERT_TRUE(wav);
    VoicePreviewPlayer player(nullptr, silentDesktop());
    // Attached before play() so that an early durationChanged is not missed.
    QSignalSpy durations(player.player(), &QMediaPlayer::durationChanged);
    const QFuture<void> loaded = player.play(*wav);
    ASSERT_TRUE(finishes(loaded));
    EXPECT_EQ(failure(loaded),
              QStringLiteral("There is no audio output to play it on. Connect speakers or headphones, then listen again."));
    // The duration may arrive after the future has ended. Waiting when it is already known could
    // use up the full ten seconds for a signal that does not come again.
    if (player.player()->duration() <= 0)
        durations.wait(10000);
    EXPECT_GT(player.player()->duration(), 0) << "the sample itself was read";
    EXPECT_EQ(player.player()->error(), QMediaPlayer::NoError);
    EXPECT_NE(player.player()->playbackState(), QMediaPlayer::PlayingState);

    // No event loop runs between play() and stop(), yet the future still has to finish, and
    // without an exception.
    const QFuture<void> replaced = player.play(*wav);
    player.stop();
    ASSERT_TRUE(finishes(replaced));
    EXPECT_EQ(failure(replaced), std::nullopt) << "a sample stopped is no failure";
    EXPECT_EQ(player.player()->playbackState(), QMediaPlayer::StoppedState);
}

TEST(VoicePreviewPlayer, BytesThePlayerCannotDecodeFailTheSample)
{
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    VoicePreviewPlayer player(nullptr, silentDesktop());
    // An error page in place of audio, as a web service may send it.
    const QFuture<void> played = player.play("<html>Rate limit exceeded</html>");
    ASSERT_TRUE(finishes(played));
    const std::optional<QString> description = failure(played);
    ASSERT_TRUE(description.has_value()) << "the sample passed for played";
    EXPECT_FALSE(description->isEmpty());
    EXPECT_FALSE(description->contains(QStringLiteral("audio output"))) << "the sample's own fault comes first";
}
