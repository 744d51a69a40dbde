/*
 * Drives the studio model through saving, removing and trying out speech keys. A test first writes
 * key files and preferences, then opens the model, acts on it, and compares the notice, the drafts
 * and the catalog with what is on disk. That order matters, because the model must find the keys
 * when it opens. Previews talk to a local HTTP server in place of the real service and end
 * asynchronously, so the tests wait for the model to finish before they look at the result.
 */
#include "MotionStudio/MotionStudioModel.h"

#include "LoopbackHttpServer/LoopbackHttpServer.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "StudioHarness.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject fileObject(const QString &path)
{
    return QJsonDocument::fromJson(KelvoTest::readAll(path)).object();
}

// A folder standing where a key file goes: it cannot be removed as a file. (A save sets it
// aside as an unreadable key file; the tests that need a save to fail also take away the
// room to write, see KelvoTest::FileSizeLimit.)
void blockKeyFile(const QString &path)
{
    // The file has to go first, as a folder cannot be made where a file stands. The subfolder
    // keeps the new folder from being empty, so it cannot be removed as an empty folder either.
    QFile::remove(path);
    QDir().mkpath(path + "/kept");
}

void unblockKeyFile(const QString &path)
{
    // Has to be recursive, because of the subfolder made above.
    QDir(path).removeRecursively();
}

} // namespace

TEST(MotionStudioKeys, AKeyIsSavedTrimmedBesideTheOthersForTheOwnerOnly)
{
    StudioHarness h;
    // Stored before the model opens, to show that saving another key merges into the file and does
    // not replace it.
    MotionKeys {{{"ELEVENLABS_API_KEY", "eleven"}}}.save(SpeechKeyFiles::motionKeys());
    auto model = h.model();
    model->setKeyDraft("  sk-open \t\n");
    model->saveKey(VoiceProvider::openAI);
    const QJsonObject stored = fileObject(SpeechKeyFiles::motionKeys());
    EXPECT_EQ(stored.value("OPENAI_API_KEY").toString(), QStringLiteral("sk-open"));
    EXPECT_EQ(stored.value("ELEVENLABS_API_KEY").toString(), QStringLiteral("eleven"));
    // Octal: the owner may read and write, and nobody else may do anything.
    EXPECT_EQ(KelvoTest::unixMode(SpeechKeyFiles::motionKeys()), 0600);
    EXPECT_TRUE(model->keyDraft().isEmpty());
    // The same model sees the new key at once, without being opened again.
    EXPECT_TRUE(model->catalog().isReady(VoiceProvider::openAI));
}

TEST(MotionStudioKeys, TheAzureRegionIsStoredLowerCaseAndAnInvalidOneIsRefused)
{
    struct Case
    {
        const char *name;
        QString region;
        std::optional<QString> stored;
    };
    const QList<Case> cases {
        {"mixed case", "SwitzerlandNorth", QString("switzerlandnorth")},
        {"with a space", "switzerland north", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A harness for each case: the second expects no stored region, although the first one
        // saved one.
        StudioHarness h;
        StudioHarness::setPreference(MotionStudioModel::providerKey, "openAI");
        auto model = h.model();
        model->setKeyDraft("azure-key");
        model->setRegionDraft(c.region);
        model->saveKey(VoiceProvider::azure);
        // Read back from disk, so the check does not depend on what the model believes it saved.
        const std::optional<AzureSpeechConfig> stored = AzureSpeechConfig::load(SpeechKeyFiles::azureSpeech());
        if (c.stored) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->region, *c.stored);
            // Only the file gets the lower-case form; the draft keeps the spelling that was typed.
            EXPECT_EQ(model->regionDraft(), c.region);
            EXPECT_EQ(model->notice(), std::nullopt);
        } else {
            EXPECT_FALSE(stored.has_value());
            ASSERT_TRUE(model->notice().has_value());
            EXPECT_EQ(model->notice()->title, QStringLiteral("Check the region"));
            // A refused save leaves the typed key in place, so only the region has to be
            // corrected.
            EXPECT_EQ(model->keyDraft(), QStringLiteral("azure-key"));
        }
    }
}

TEST(MotionStudioKeys, AFailedSaveChangesNothing)
{
    StudioHarness h;
    auto model = h.model();
    blockKeyFile(SpeechKeyFiles::motionKeys());
    model->setKeyDraft("sk-google");
    {
        // The limit lasts for this block only, so the checks and the clean-up that follow can
        // write again.
        const KelvoTest::FileSizeLimit noRoom(0);
        model->saveKey(VoiceProvider::google);
    }
    ASSERT_TRUE(model->notice().has_value());
    EXPECT_EQ(model->notice()->title, QStringLiteral("Could not save the key"));
    EXPECT_EQ(model->notice()->tone, KelvoTone::error);
    // On success the draft is cleared; here it stays so that the user can try again.
    EXPECT_EQ(model->keyDraft(), QStringLiteral("sk-google"));
    EXPECT_FALSE(model->catalog().isReady(VoiceProvider::google));
    unblockKeyFile(SpeechKeyFiles::motionKeys());
}

TEST(MotionStudioKeys, ARemovalThatFailsKeepsTheKeyAndSaysSo)
{
    StudioHarness h;
    MotionKeys {{{"GOOGLE_TTS_API_KEY", "g"}, {"OPENAI_API_KEY", "o"}}}.save(SpeechKeyFiles::motionKeys());
    AzureSpeechConfig {"a", "westeurope"}.save(SpeechKeyFiles::azureSpeech());
    // A service whose voices are known without asking anybody.
    StudioHarness::setPreference(MotionStudioModel::providerKey, "openAI");
    auto model = h.model();
    // Blocked only after the model has opened, so it already holds both keys. This also deletes
    // the real files, which is why the motion keys are written anew further down.
    for (const QString &path : {SpeechKeyFiles::motionKeys(), SpeechKeyFiles::azureSpeech()})
        blockKeyFile(path);
    for (VoiceProvider provider : {VoiceProvider::google, VoiceProvider::azure}) {
        SCOPED_TRACE(toRaw(provider).toStdString());
        // Without this, the notice left by Google would satisfy the check for Azure.
        model->setNotice(std::nullopt);
        {
            const KelvoTest::FileSizeLimit noRoom(0);
            model->removeKey(provider);
        }
        ASSERT_TRUE(model->notice().has_value());
        EXPECT_EQ(model->notice()->title, QStringLiteral("Could not remove the key"));
        // The service stays ready, because a key that could not be removed must not look as if it
        // had been.
        EXPECT_TRUE(model->catalog().isReady(provider));
    }
    for (const QString &path : {SpeechKeyFiles::motionKeys(), SpeechKeyFiles::azureSpeech()})
        unblockKeyFile(path);
    MotionKeys {{{"GOOGLE_TTS_API_KEY", "g"}, {"OPENAI_API_KEY", "o"}}}.save(SpeechKeyFiles::motionKeys());
    model->removeKey(VoiceProvider::google);
    EXPECT_FALSE(model->catalog().isReady(VoiceProvider::google));
    EXPECT_FALSE(fileObject(SpeechKeyFiles::motionKeys()).contains("GOOGLE_TTS_API_KEY"));
    // Both keys share one file, so removing one must rewrite it with the other intact.
    EXPECT_EQ(fileObject(SpeechKeyFiles::motionKeys()).value("OPENAI_API_KEY").toString(), QStringLiteral("o"));
    model->removeKey(VoiceProvider::azure);
    // Azure has a file of its own, and after the removal that file must be gone.
    EXPECT_FALSE(QFile::exists(SpeechKeyFiles::azureSpeech()));
    EXPECT_FALSE(model->catalog().isReady(VoiceProvider::azure));
}

TEST(MotionStudioKeys, APreviewRejectedByTheServiceSaysWhy)
{
    StudioHarness h;
    LoopbackHttpServer server;
    // The server answers every request as a service would that does not accept the key.
    server.answer = LoopbackHttpServer::http(401, "{}");
    MotionKeys {{{"ELEVENLABS_API_KEY", "bad"}}}.save(SpeechKeyFiles::motionKeys());
    MotionStudioServices services = h.services();
    services.speech.elevenLabs = server.address();
    // The service chosen before the studio opens: no voice list is asked for.
    StudioHarness::setPreference(MotionStudioModel::providerKey, "elevenLabs");
    auto model = h.model(services);
    model->preview(VoiceOption {.id = "v1", .name = "Rachel"});
    // The call returns before the answer arrives, so the busy state is visible at once.
    EXPECT_TRUE(model->previewing());
    // Keeps the event loop running, which the request needs in order to finish, and gives up after
    // 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->previewing(); }, 20000));
    ASSERT_TRUE(model->notice().has_value());
    EXPECT_EQ(model->notice()->title, QStringLiteral("Voice preview failed"));
    EXPECT_EQ(model->notice()->message, QStringLiteral("ElevenLabs rejected the key. Check it and its permissions."));
    // The error body must not reach the player as if it were sound.
    EXPECT_TRUE(h.played->isEmpty());
}

TEST(MotionStudioKeys, ASecondSampleTakesThePlaceOfTheFirst)
{
    StudioHarness h;
    LoopbackHttpServer server;
    // Two different samples, so that the list of played sounds also shows their order.
    const QByteArray first = StudioHarness::wavSample(200), second = StudioHarness::wavSample(300);
    // One answer per request, used in turn.
    server.answers = {LoopbackHttpServer::http(200, first), LoopbackHttpServer::http(200, second)};
    MotionKeys {{{"ELEVENLABS_API_KEY", "good"}}}.save(SpeechKeyFiles::motionKeys());
    MotionStudioServices services = h.services();
    services.speech.elevenLabs = server.address();
    // The service chosen before the studio opens: no voice list is asked for.
    StudioHarness::setPreference(MotionStudioModel::providerKey, "elevenLabs");
    auto model = h.model(services);
    for (const char *name : {"Rachel", "Adam"}) {
        model->preview(VoiceOption {.id = name, .name = name});
        // Waits for each sample before asking for the next, so the two requests do not overlap.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->previewing(); }, 20000));
    }
    EXPECT_EQ(*h.played, (QList<QByteArray> {first, second}));
    EXPECT_EQ(model->notice(), std::nullopt);
}

TEST(MotionStudioKeys, ASampleThePlayerRefusesSaysWhy)
{
    StudioHarness h;
    LoopbackHttpServer server;
    // What a service behind a proxy may answer with a success status.
    server.answer = LoopbackHttpServer::http(200, "<html><body>Service unavailable</body></html>");
    MotionKeys {{{"ELEVENLABS_API_KEY", "good"}}}.save(SpeechKeyFiles::motionKeys());
    MotionStudioServices services = h.services();
    services.speech.elevenLabs = server.address();
    StudioHarness::setPreference(MotionStudioModel::providerKey, "elevenLabs");
    auto model = h.model(services);
    model->preview(VoiceOption {.id = "v1", .name = "Rachel"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->previewing(); }, 20000));
    // The status was 200, so the bytes did go to the player. The failure comes from there and not
    // from the request, unlike the rejected key above.
    ASSERT_EQ(h.played->size(), 1);
    ASSERT_TRUE(model->notice().has_value());
    EXPECT_EQ(model->notice()->title, QStringLiteral("Voice preview failed"));
    // Stops the test here if there is no message, as the next line reads it.
    ASSERT_TRUE(model->notice()->message.has_value());
    // The wording belongs to the player and may differ between systems, so only its presence is
    // checked.
    EXPECT_FALSE(model->notice()->message->isEmpty()) << "the player's own description";
    EXPECT_EQ(model->notice()->tone, KelvoTone::error);
}
