/*
 * Exercises the assets, music and voice cards of the motion page, each built alone on a model from
 * the shared harness. The usual path is to store preferences or keys, load the model, build a card
 * on it, act on the card's controls, then compare the model's brief with what the card shows.
 * Stored data has to be in place before the model loads. Voice lists come from a loopback HTTP
 * server and file choices from a queue, so no dialog or remote service takes part.
 */
#include "Pages/Motion/AssetsCard.h"
#include "Pages/Motion/MusicCard.h"
#include "Pages/Motion/VoiceCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoCheckbox.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/TextInput.h"
#include "LoopbackHttpServer/LoopbackHttpServer.h"
#include "Pages/Motion/KeyEntry.h"
#include "Pages/Motion/PathRow.h"
#include "Pages/Motion/SuggestionField.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "Widgets/WidgetTesting.h"

#include "Common/QtPrinters.h"
#include "StudioHarness.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

using namespace WidgetTesting;

namespace {

const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");

// Holds what the tests share: scripted answers for the path chooser, and helpers that prepare an
// analysis or a set of voices before a card is built.
class MaterialVoiceCards : public ComponentTest
{
protected:
    StudioHarness h;
    // Answers handed to the path chooser, first in, first out. An entry of nullopt stands for a
    // cancelled dialog.
    QList<std::optional<QString>> choices;

    // The function captures the fixture and reads the queue when it is called, so a test may fill
    // choices after the card was built. An exhausted queue acts like a cancelled choice instead of
    // failing.
    PathChooser::Function chooser()
    {
        return [this](PathChooser::Kind, QWidget *) { return choices.isEmpty() ? std::nullopt : choices.takeFirst(); };
    }

    // The brief's project has an analysis with three assets, one of them outside its folder.
    QString withAnalysis()
    {
        // Call this before loading the model, because the analysis reaches it through the stored
        // preference. The first two assets lie under the project's root and the third under
        // another one, which is the difference the tick test depends on.
        const QString shop = h.project("shop");
        MotionAnalysis analysis;
        analysis.projectId = shop;
        analysis.assets = {{h.root("shop") + "/a.png", "hero"}, {h.root("shop") + "/b.png", "close"},
                           {h.root("elsewhere") + "/c.png", "icon"}};
        analysis.missingAssets = {"A screen recording"};
        MotionAnalysis::Idea idea;
        idea.title = "Launch";
        // The idea names all three assets, so an asset that starts unticked was held back by the
        // model or card and not left out by the idea.
        idea.assets = QStringList {analysis.assets[0].path, analysis.assets[1].path, analysis.assets[2].path};
        analysis.ideas = {idea};
        StudioHarness::setPreference(MotionStudioModel::analysisKey,
                                     QString::fromUtf8(QJsonDocument(analysis.toJson()).toJson()));
        return shop;
    }

    // A loaded model whose Azure key is saved and whose voice list the server answers.
    std::unique_ptr<MotionStudioModel> withAzureVoices(LoopbackHttpServer &server, const QJsonArray &voices)
    {
        // The answer and the key are set up before the model is created and loaded. The voice list
        // itself is not requested here; tests call loadVoices() when they need it.
        server.answer = LoopbackHttpServer::http(200, QJsonDocument(voices).toJson());
        AzureSpeechConfig {"key", "westeurope"}.save(SpeechKeyFiles::azureSpeech());
        MotionStudioServices services = h.services();
        const QUrl base = server.address();
        // Whatever string the service passes, the address is that of the loopback server. The URL
        // is captured by value, so the function keeps no reference to the local variable, but the
        // server must still be alive when voices are requested.
        services.speech.azure = [base](const QString &) { return QUrl(base.toString() + "/"); };
        auto model = h.model(services);
        loadAndWait(*model);
        return model;
    }

    // Gives one mark per asset box, in the card's order: "x" for ticked and "-" for unticked, so a
    // whole row can be compared at once.
    static QStringList ticks(const AssetsCard &card)
    {
        QStringList shown;
        for (const KelvoCheckbox *box : card.assets())
            shown.append(box->isChecked() ? "x" : "-");
        return shown;
    }
};

} // namespace

TEST_F(MaterialVoiceCards, AssetTicksFollowTheBriefAndOutsidePathsStartUnticked)
{
    withAnalysis();
    auto model = h.model();
    loadAndWait(*model);
    AssetsCard card(model.get(), chooser());
    // A card built alone is not told of brief changes by the page, so the test makes the
    // connection that redraws it after applyIdea() and after each click.
    QObject::connect(model.get(), &MotionStudioModel::briefChanged, &card, &AssetsCard::refresh);
    card.show();
    model->applyIdea(model->current()->ideas.first());
    EXPECT_EQ(ticks(card), (QStringList {"x", "x", "-"}));
    EXPECT_TRUE(card.missing()->isVisibleTo(&card));

    // The brief keeps assets in the order they were ticked, not in the order shown. From a and b,
    // unticking a leaves b; ticking c gives b, c; ticking a again puts it last: b, c, a.
    QTest::mouseClick(card.assets()[0], Qt::LeftButton);
    EXPECT_EQ(ticks(card), (QStringList {"-", "x", "-"}));
    QTest::mouseClick(card.assets()[2], Qt::LeftButton);
    QTest::mouseClick(card.assets()[0], Qt::LeftButton);
    EXPECT_EQ(model->brief().assets,
              (QStringList {h.root("shop") + "/b.png", h.root("elsewhere") + "/c.png", h.root("shop") + "/a.png"}));
}

TEST_F(MaterialVoiceCards, ACancelledChoiceKeepsTheFolder)
{
    auto model = h.model();
    loadAndWait(*model);
    AssetsCard card(model.get(), chooser());
    QObject::connect(model.get(), &MotionStudioModel::briefChanged, &card, &AssetsCard::refresh);
    card.show();
    // The first click takes the folder and the second takes nullopt. The brief must still hold the
    // folder after the second, so a cancelled dialog is not read as clearing the choice.
    choices = {QDir::homePath() + "/Shots", std::nullopt};
    QTest::mouseClick(card.folder()->chooseButton(), Qt::LeftButton);
    QTest::mouseClick(card.folder()->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(model->brief().assetsFolder, QDir::homePath() + "/Shots");
    // The label shortens the home directory to a tilde while the brief keeps the absolute path.
    EXPECT_EQ(card.folder()->label()->text(), QStringLiteral("~/Shots"));
}

TEST_F(MaterialVoiceCards, EachMusicSourceShowsItsOwnFields)
{
    // Pairs a source with the three fields whose visibility depends on it.
    struct Case
    {
        MusicSource source;
        bool mood;
        bool ownTrack;
        bool keyEntry;
    };
    auto model = h.model();
    loadAndWait(*model);
    MusicCard card(model.get(), chooser());
    QObject::connect(model.get(), &MotionStudioModel::briefChanged, &card, &MusicCard::refresh);
    card.show();
    // All cases run on one card, so each step also has to hide what the step before it showed: the
    // own track appears for a file and must be gone again for elevenLabs.
    for (const Case &c : {Case {MusicSource::none, false, false, false}, Case {MusicSource::file, true, true, false},
                          Case {MusicSource::elevenLabs, true, false, true}, Case {MusicSource::claude, true, false, false}}) {
        SCOPED_TRACE(toRaw(c.source).toStdString());
        // The box is set first and the change is then announced by hand, so the card hears of it
        // the way it would after a choice by the user. The trace names the source if a check in
        // this round fails.
        card.source()->setSelection(toRaw(c.source));
        card.source()->selectionChanged(toRaw(c.source));
        EXPECT_EQ(model->brief().musicSource, c.source);
        EXPECT_EQ(card.moodField()->isVisibleTo(&card), c.mood);
        EXPECT_EQ(card.ownTrack()->isVisibleTo(&card), c.ownTrack);
        EXPECT_EQ(card.keyEntry()->isVisibleTo(&card), c.keyEntry);
    }
    // The last case leaves the source on claude, so the mood chips are counted with that source
    // chosen.
    EXPECT_EQ(card.mood()->chips().size(), 4);
    MotionKeys {{{"ELEVENLABS_API_KEY", "k"}}}.save(SpeechKeyFiles::motionKeys());
    model->setKeyDraft("k");
    model->saveKey(VoiceProvider::elevenLabs);
    EXPECT_FALSE(card.keyEntry()->isVisibleTo(&card));
}

// The Voiceover switch turned through assistive technology's Toggle action gives the brief a
// voice and takes it away, as a click does.
TEST_F(MaterialVoiceCards, TheVoiceoverSwitchWorksThroughItsAccessibleAction)
{
    auto model = h.model();
    loadAndWait(*model);
    VoiceCard card(model.get());
    card.show();
    // Qt keeps this interface in its own cache, so the test does not delete it.
    QAccessibleInterface *voiceover = QAccessible::queryAccessibleInterface(card.voiceover());
    ASSERT_TRUE(voiceover && voiceover->actionInterface());
    // The brief starts without a voice. The first toggle therefore turns the switch on and the
    // second turns it off; switch, brief and the state reported to assistive technology must agree
    // after each.
    for (const bool on : {true, false}) {
        voiceover->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(card.voiceover()->isChecked(), on);
        EXPECT_EQ(model->brief().voice.has_value(), on);
        EXPECT_EQ(voiceover->state().checked, on);
    }
}

TEST_F(MaterialVoiceCards, TheVoicePickerChoosesAndResetsTheStyle)
{
    LoopbackHttpServer server;
    // Only the second voice has an empty locale and a style list. It is therefore both the one to
    // be picked by default and the one that makes the style field appear.
    const QJsonArray voices {
        QJsonObject {{"ShortName", "a"}, {"DisplayName", "A"}, {"LocalName", "A"}, {"Gender", "Female"}, {"Locale", "en-US"}},
        QJsonObject {{"ShortName", "b"}, {"DisplayName", "B"}, {"LocalName", "B"}, {"Gender", "Male"}, {"Locale", ""},
                     {"StyleList", QJsonArray {"cheerful", "sad"}}},
        QJsonObject {{"ShortName", "c"}, {"DisplayName", "C"}, {"LocalName", "C"}, {"Gender", "Female"}, {"Locale", "fr-FR"}},
    };
    auto model = withAzureVoices(server, voices);
    VoiceCard card(model.get());
    card.show();
    // Turning the switch on gives the brief a voice before any list has been loaded; the id is
    // settled once the voices arrive.
    QTest::mouseClick(card.voiceover(), Qt::LeftButton);
    ASSERT_TRUE(model->brief().voice.has_value());
    model->loadVoices();
    // The reply comes in through the event loop, so the test has to keep it running while it
    // waits, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->voices().isEmpty(); }, 20000));
    // The first voice of the brief's language or of any language.
    EXPECT_EQ(model->brief().voice->id, QStringLiteral("b"));
    EXPECT_EQ(card.keyStatus()->text(), QStringLiteral("Key saved · westeurope"));
    EXPECT_TRUE(card.styleField()->isVisibleTo(&card));

    card.style()->selectionChanged("cheerful");
    EXPECT_EQ(model->brief().voice->style, QString("cheerful"));
    // An empty selection is ignored: the brief keeps voice b instead of losing its id.
    card.voice()->selectionChanged(QString());
    EXPECT_EQ(model->brief().voice->id, QStringLiteral("b"));
    // Moving to a voice without styles must clear "cheerful", which belonged to voice b and is not
    // offered by c.
    card.voice()->selectionChanged("c");
    EXPECT_EQ(model->brief().voice->id, QStringLiteral("c"));
    EXPECT_EQ(model->brief().voice->style, std::nullopt);

    // A single space is enough to enable listening, while an empty text disables it, so the text
    // is not trimmed before the check.
    card.previewText()->setText(" ");
    EXPECT_TRUE(card.listenButton()->isEnabled());
    card.previewText()->setText("");
    EXPECT_FALSE(card.listenButton()->isEnabled());
    saveLightAndDark(&card, folder, "motion-voice-card");
}

// The voice chosen stays chosen when the language changes: the box shows it, beside the voices
// of the new language, instead of a blank.
TEST_F(MaterialVoiceCards, AVoiceOfAnotherLanguageStaysShownInTheVoiceBox)
{
    LoopbackHttpServer server;
    const QJsonArray voices {
        QJsonObject {{"ShortName", "a"}, {"DisplayName", "A"}, {"LocalName", "A"}, {"Gender", "Female"}, {"Locale", "en-US"}},
        QJsonObject {{"ShortName", "c"}, {"DisplayName", "C"}, {"LocalName", "C"}, {"Gender", "Male"}, {"Locale", "fr-FR"}},
    };
    auto model = withAzureVoices(server, voices);
    VoiceCard card(model.get());
    card.show();
    QTest::mouseClick(card.voiceover(), Qt::LeftButton);
    model->loadVoices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->voices().isEmpty(); }, 20000));
    // The French voice is chosen explicitly, so the language change below leaves the brief with a
    // voice whose locale no longer matches.
    card.voice()->selectionChanged("c");
    ASSERT_EQ(model->brief().voice->id, QStringLiteral("c"));

    card.language()->selectionChanged("en-US");
    ASSERT_EQ(model->brief().language, QStringLiteral("en-US"));
    EXPECT_EQ(model->brief().voice->id, QStringLiteral("c")) << "the voice stays chosen";
    EXPECT_EQ(card.voice()->selection(), QVariant(QStringLiteral("c")));
    EXPECT_TRUE(card.voice()->currentText().startsWith(QStringLiteral("C"))) << card.voice()->currentText().toStdString();
    // findData() returns -1 for a missing entry. Voice a must be in the list next to the kept
    // voice c, so keeping one does not replace the new language's list.
    EXPECT_NE(card.voice()->findData(QStringLiteral("a")), -1) << "the new language's voices are offered";
    EXPECT_TRUE(card.listenButton()->isEnabled());
}

TEST_F(MaterialVoiceCards, LongLanguageAndVoiceNamesFitTheCardOfANarrowWindow)
{
    LoopbackHttpServer server;
    // The first voice has a long locale and a style list, so choosing it shows the additional
    // style field and puts the most content into the narrow card.
    const QJsonArray voices {
        QJsonObject {{"ShortName", "hk"}, {"DisplayName", "HiuGaai"}, {"LocalName", "HiuGaai"},
                     {"Gender", "Female"}, {"Locale", "zh-Hant-HK"}, {"StyleList", QJsonArray {"cheerful", "sad"}}},
        QJsonObject {{"ShortName", "fr"}, {"DisplayName", "Denise"}, {"LocalName", "Denise"}, {"Gender", "Female"},
                     {"Locale", "fr-FR"}},
    };
    auto model = withAzureVoices(server, voices);
    // Inside a window, as in the application, so that the card's minimum does not widen it.
    QWidget window;
    // The window owns the card. It is declared after the model and so is destroyed first, while
    // the card's pointer to the model is still valid.
    auto *card = new VoiceCard(model.get(), &window);
    window.resize(464, 1200);
    window.show();
    QTest::mouseClick(card->voiceover(), Qt::LeftButton);
    model->loadVoices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->voices().isEmpty(); }, 20000));
    card->voice()->selectionChanged("hk");
    ASSERT_TRUE(card->styleField()->isVisibleTo(card));
    // Narrower than the longest language's name, as the system's voices make it in Motion
    // Studio on a window of 760.
    card->setGeometry(0, 0, 400, 1200);
    // Wrapping and geometry have to come to rest before anything is measured, or the checks would
    // read sizes from before the card was narrowed.
    ASSERT_TRUE(settle(&window));
    // A wider least width would widen the whole page past the window.
    EXPECT_LE(card->minimumSizeHint().width(), card->width());
    EXPECT_THAT(overflowing(&window), testing::IsEmpty());
    EXPECT_THAT(clippedTexts(&window), testing::IsEmpty());
    ASSERT_FALSE(card->previewText()->text().isEmpty());
    EXPECT_EQ(card->previewText()->editor()->cursorPosition(), 0) << "the sample reads from its beginning";
}

TEST_F(MaterialVoiceCards, Screenshots)
{
    withAnalysis();
    auto model = h.model();
    loadAndWait(*model);
    model->applyIdea(model->current()->ideas.first());
    // The brief is a copy; the edits take effect only when it is handed back through setBrief().
    MotionBrief brief = model->brief();
    brief.musicSource = MusicSource::elevenLabs;
    brief.voice = MotionVoice {.provider = VoiceProvider::azure};
    model->setBrief(brief);
    // The cards are built after the brief is complete, so no briefChanged connection is needed to
    // bring them up to date.
    AssetsCard assets(model.get(), chooser());
    // The width is fixed and the height follows the size hint, so a picture grows with its card's
    // content.
    assets.resize(460, assets.sizeHint().height());
    saveLightAndDark(&assets, folder, "motion-assets-card");
    MusicCard music(model.get(), chooser());
    music.resize(460, music.sizeHint().height());
    saveLightAndDark(&music, folder, "motion-music-card");
    VoiceCard voice(model.get());
    voice.resize(460, voice.sizeHint().height());
    saveLightAndDark(&voice, folder, "motion-voice-key-card");
}
