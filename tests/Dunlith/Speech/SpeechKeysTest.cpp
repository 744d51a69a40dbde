/*
 * Checks how the Azure speech settings and the motion keys are kept on disk and when they make a
 * voice provider ready. The tests write files into a temporary home, then load, save or remove
 * them through AzureSpeechConfig and MotionKeys and look at content, file modes and leftovers. The
 * last test needs no files: it hands keys and settings straight to VoiceCatalog.
 */
#include "Base/KelvoError.h"
#include "Speech/AzureSpeechConfig.h"
#include "Speech/MotionKeys.h"
#include "Speech/VoiceCatalog.h"

#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(AzureSpeechConfig, Regions)
{
    // The longest region accepted: 40 characters pass, and the same text with one more, 41, is
    // refused.
    const QString forty(40, QLatin1Char('a'));
    struct Case
    {
        QString region;
        bool valid;
    };
    // Lower-case ASCII letters and digits are accepted. U+0661 is a digit to Unicode and U+00E9 a
    // lower-case letter, yet both are refused, so a check based on Unicode character classes would
    // be too wide.
    const Case cases[] = {
        {"switzerlandnorth", true}, {"eastus2", true}, {forty, true}, {"", false}, {"EastUS", false},
        {"west-europe", false}, {"east us", false}, {forty + "a", false}, {QString::fromUtf16(u"east\u0661"), false},
        {"West Europe", false}, {QString::fromUtf16(u"\u00e9st"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AzureSpeechConfig::isValidRegion(c.region), c.valid) << c.region.toStdString();
}

// Gives the paths and creates none of the files; a test writes what it needs. The home must stay
// the first member, since the other paths are derived from it.
class KeyFiles : public ::testing::Test
{
protected:
    KelvoTest::TestHome home;
    QString folder = home.path() + "/data/KelvoAI";
    QString azurePath = folder + "/azure-speech.json";
    QString keysPath = folder + "/motion-keys.json";
};

TEST_F(KeyFiles, WrittenOwnerOnlyOverAWiderFileInAFolderThatKeepsItsMode)
{
    home.writeFile("data/KelvoAI/azure-speech.json", R"({"key":"old","region":"eastus"})");
    // Sets 0644 explicitly, whatever the umask, and the assertion below confirms it. Without a
    // wider file to start from, the 0600 after saving would not show that save narrows the mode.
    QFile::setPermissions(azurePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(KelvoTest::unixMode(azurePath), 0644);

    const AzureSpeechConfig config {"new-key", "switzerlandnorth"};
    config.save(azurePath);
    EXPECT_EQ(KelvoTest::unixMode(azurePath), 0600);
    EXPECT_EQ(KelvoTest::unixMode(folder), 0755) << "the mode the user gave the folder";
    EXPECT_EQ(AzureSpeechConfig::load(azurePath), config);

    const MotionKeys keys {{{"OPENAI_API_KEY", "sk-1"}}};
    // Here the folder does not exist yet: save creates it with 0700, whereas the existing one
    // above kept its 0755.
    keys.save(home.path() + "/fresh/motion-keys.json");
    EXPECT_EQ(KelvoTest::unixMode(home.path() + "/fresh/motion-keys.json"), 0600);
    EXPECT_EQ(KelvoTest::unixMode(home.path() + "/fresh"), 0700);
    EXPECT_EQ(KelvoTest::readAll(home.path() + "/fresh/motion-keys.json"), R"({"OPENAI_API_KEY":"sk-1"})");
}

TEST_F(KeyFiles, ReadingIsStrict)
{
    struct Case
    {
        const char *json;
        bool azure;
        bool keys;
    };
    // Each text goes through both loaders. Azure needs key and region as text and ignores other
    // fields; the motion keys take names freely but need text values. So the extra number 1 passes
    // the first and fails the second, and an empty string still counts as text.
    const Case cases[] = {
        {R"({"key":"k","region":"eastus","extra":1})", true, false},
        {R"({"key":"k"})", false, true},
        {R"({"key":"k","region":2})", false, false},
        {R"({"OPENAI_API_KEY":"sk","GOOGLE_TTS_API_KEY":""})", false, true},
        {"[]", false, false},
        {"not json", false, false},
    };
    for (const Case &c : cases) {
        home.writeFile("data/KelvoAI/file.json", c.json);
        EXPECT_EQ(AzureSpeechConfig::load(folder + "/file.json").has_value(), c.azure) << c.json;
        EXPECT_EQ(MotionKeys::load(folder + "/file.json").has_value(), c.keys) << c.json;
    }
    EXPECT_FALSE(MotionKeys::load(folder + "/missing.json"));
}

// A key file that cannot be read may still hold keys the user wants back: the next save
// keeps it aside instead of replacing it.
TEST_F(KeyFiles, ASaveKeepsACorruptFileAsideAndReplacesAGoodOne)
{
    const struct
    {
        const char *what;
        QByteArray held;
        bool keptAside;
    } cases[] = {
        {"cut short", R"({"OPENAI_API_KEY":"sk-ol)", true},
        {"no object", "[\"sk-old\"]", true},
        {"a key that is no text", R"({"OPENAI_API_KEY":1})", true},
        {"good keys", R"({"OPENAI_API_KEY":"sk-old"})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new home for each case, so that a file set aside by an earlier case is not counted in
        // a later one.
        KelvoTest::TestHome fresh;
        const QString path = fresh.writeFile("data/KelvoAI/motion-keys.json", c.held);

        MotionKeys {{{"OPENAI_API_KEY", "sk-new"}}}.save(path);

        EXPECT_EQ(MotionKeys::load(path)->value("OPENAI_API_KEY"), "sk-new");
        // The part after unreadable- is left open by the pattern. The file set aside must hold the
        // old bytes unchanged, including those cut off in the middle.
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({"motion-keys.json.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), c.keptAside ? 1 : 0);
        if (c.keptAside) {
            EXPECT_EQ(KelvoTest::readAll(QFileInfo(path).path() + "/" + aside.first()), c.held);
        }
    }
}

TEST_F(KeyFiles, RemovalReportsAFileThatStays)
{
    // Removing a file that is not there is no error, so callers need not check first.
    EXPECT_NO_THROW(AzureSpeechConfig::remove(azurePath));
    home.writeFile("data/KelvoAI/azure-speech.json", "{}");
    EXPECT_NO_THROW(AzureSpeechConfig::remove(azurePath));
    EXPECT_FALSE(QFile::exists(azurePath));
    // A folder in the file's place cannot be removed as a file: the failure is reported.
    home.writeFile("data/KelvoAI/azure-speech.json/inside", "x");
    EXPECT_THROW(AzureSpeechConfig::remove(azurePath), KelvoError);
}

TEST(MotionKeys, EmptyValueCountsAsAbsentAndReadinessFollows)
{
    const MotionKeys keys {{{"OPENAI_API_KEY", ""}, {"GOOGLE_TTS_API_KEY", "g"}}};
    EXPECT_FALSE(keys.value("OPENAI_API_KEY"));
    EXPECT_EQ(keys.value("GOOGLE_TTS_API_KEY"), "g");

    // The region is valid and the key is empty, which alone keeps Azure from being ready. The
    // macOS voices need no key.
    const VoiceCatalog catalog(keys, AzureSpeechConfig {"", "eastus"});
    EXPECT_FALSE(catalog.isReady(VoiceProvider::openAI));
    EXPECT_TRUE(catalog.isReady(VoiceProvider::google));
    EXPECT_FALSE(catalog.isReady(VoiceProvider::elevenLabs));
    EXPECT_FALSE(catalog.isReady(VoiceProvider::azure));
    EXPECT_TRUE(catalog.isReady(VoiceProvider::macOS));
    // The key is the same in both lines, so the region decides: the display form "West Europe" is
    // refused, "westeurope" is accepted.
    EXPECT_FALSE(VoiceCatalog({}, AzureSpeechConfig {"k", "West Europe"}).isReady(VoiceProvider::azure));
    EXPECT_TRUE(VoiceCatalog({}, AzureSpeechConfig {"k", "westeurope"}).isReady(VoiceProvider::azure));
    EXPECT_FALSE(VoiceCatalog({}, std::nullopt).isReady(VoiceProvider::azure));
}
