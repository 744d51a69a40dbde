/*
 * Edits the music part of the model's brief. A change in a control copies the brief, sets one
 * field and hands the copy to setBrief(); refresh() goes the other way and writes the brief into
 * the controls. The music source decides which of the mood, the own track and the key entry are
 * visible. This class runs refresh() at construction and on keysChanged, so after other changes of
 * the model the card's owner has to call it.
 */
#include "Pages/Motion/MusicCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/BriefChoices.h"
#include "MotionStudio/MotionStudioModel.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "Pages/Motion/KeyEntry.h"
#include "Pages/Motion/PathRow.h"
#include "Pages/Motion/SuggestionField.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

// Built on each call, so the texts use the translation installed at that moment.
QStringList MusicCard::defaultMoods()
{
    return {tr("Upbeat electronic, 120 BPM"), tr("Soft ambient"), tr("Cinematic build-up"), tr("Lo-fi chill")};
}

// Some members are the parent or content of later ones: m_mood goes into m_moodField and
// m_ownTrack is the parent of m_track. The declaration order in the class decides the order of
// creation, so keep those pairs in that order there.
MusicCard::MusicCard(MotionStudioModel *model, PathChooser::Function choose, QWidget *parent)
    : MotionCard(tr("Music"), QStringLiteral("music.note"), parent)
    , m_model(model)
    , m_choose(std::move(choose))
    , m_source(new KelvoSelect(tr("Source"),
                               {{toRaw(MusicSource::none), tr("No music")},
                                {toRaw(MusicSource::file), tr("My own track")},
                                {toRaw(MusicSource::elevenLabs), tr("ElevenLabs Music (AI)")},
                                {toRaw(MusicSource::claude), tr("Composed by Claude")}},
                               this))
    , m_summary(hint(QString(), this))
    , m_mood(new SuggestionField(tr("Genre, tempo, energy"), this))
    , m_moodField(field(tr("Mood"), m_mood, this))
    , m_ownTrack(new QWidget(this))
    , m_track(new PathRow(tr("No track yet: Claude leaves a slot for one"), tr("Choose a track…"), m_ownTrack))
    , m_keyEntry(new KeyEntry(model, VoiceProvider::elevenLabs, this))
{
    auto *source = new QVBoxLayout;
    source->setSpacing(6);
    source->addWidget(m_source, 0, Qt::AlignLeft);
    source->addWidget(m_summary);
    addItem(field(tr("Source"), source, this));
    addItem(m_moodField);
    // The track row, the library links and the licence hint share one container, so a single
    // setVisible() in refresh() shows or hides them together.
    auto *own = new QVBoxLayout(m_ownTrack);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(8);
    own->addWidget(m_track);
    auto *links = new QWidget(m_ownTrack);
    auto *flow = new FlowLayout(12, links);
    for (const MusicLibrary &library : musicLibraries()) {
        auto *link = new KelvoButton(library.name, KelvoButtonKind::Ghost, KelvoControlSize::Small, links);
        // The link's address is captured by value because `library` is gone once the loop has
        // ended, long before a click.
        connect(link, &KelvoButton::clicked, this, [url = library.url] { QDesktopServices::openUrl(QUrl(url)); });
        flow->addWidget(link);
    }
    own->addWidget(links);
    own->addWidget(hint(tr("Free libraries: check each track's licence allows commercial use on social networks, and keep "
                           "it with the video."),
                        m_ownTrack));
    addItem(m_ownTrack);
    addItem(m_keyEntry);

    connect(m_source, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        MotionBrief brief = m_model->brief();
        // A raw value that matches no MusicSource keeps the brief's present source.
        brief.musicSource = fromRaw<MusicSource>(value.toString()).value_or(brief.musicSource);
        m_model->setBrief(brief);
    });
    connect(m_mood, &SuggestionField::textEdited, this, [this](const QString &text) {
        MotionBrief brief = m_model->brief();
        brief.musicMood = text;
        m_model->setBrief(brief);
    });
    connect(m_track->chooseButton(), &KelvoButton::clicked, this, [this] {
        // A cancelled dialog returns none and leaves the brief, with any earlier track, as it was.
        if (const std::optional<QString> chosen = m_choose(PathChooser::Kind::audioFile, window())) {
            MotionBrief brief = m_model->brief();
            brief.musicFile = *chosen;
            m_model->setBrief(brief);
        }
    });
    // The key entry's visibility depends on the stored keys as well as on the brief, so a key
    // change needs its own refresh.
    connect(m_model, &MotionStudioModel::keysChanged, this, &MusicCard::refresh);
    refresh();
}

void MusicCard::refresh()
{
    const MotionBrief &brief = m_model->brief();
    {
        // Blocked only for this call, so that showing the brief's source does not come back
        // through selectionChanged as a user's choice.
        const QSignalBlocker quiet(m_source);
        m_source->setSelection(toRaw(brief.musicSource));
    }
    m_summary->setText(summary(brief.musicSource));
    const MotionAnalysis *current = m_model->current();
    const MotionAnalysis::Idea *idea = m_model->idea();
    // Without an idea there is no recommended mood, and no chip is marked.
    const std::optional<QString> recommended = idea ? std::optional<QString>(idea->musicMood) : std::nullopt;
    m_mood->setSuggestions(BriefChoices::suggestions(current ? current->musicMoods : defaultMoods(), recommended),
                           recommended);
    // No signal blocker is needed here: SuggestionField does not emit textEdited() for setText().
    m_mood->setText(brief.musicMood);
    m_moodField->setVisible(brief.musicSource != MusicSource::none);
    m_ownTrack->setVisible(brief.musicSource == MusicSource::file);
    m_track->setPath(brief.musicFile);
    // The entry shows only for ElevenLabs, and only while that key is not reported as present.
    m_keyEntry->setVisible(brief.musicSource == MusicSource::elevenLabs
                           && !m_model->keys().value(QStringLiteral("ELEVENLABS_API_KEY")));
}
