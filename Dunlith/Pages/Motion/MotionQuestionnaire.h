#pragma once

#include "Pages/Motion/PathChooser.h"

#include <QMap>
#include <QWidget>

class AudienceCard;
class ClaudeAccountPicker;
class ClaudeAccountsModel;
class FormatDurationCard;
class GenerateCard;
class AssetsCard;
class IdeaCard;
class MusicCard;
class VoiceCard;
class MotionProjectCard;
class MotionCard;
class MotionStudioModel;
class ProfileManager;
class QVBoxLayout;
class VisualStyleCard;

// The column of cards through which the user fills in the brief, picks the account and the
// model, and starts the design. Holds nothing of its own: every card shows the model's state
// and writes the user's edits back to it.
class MotionQuestionnaire : public QWidget
{
    Q_OBJECT
public:
    // The places of the cards that cover the project, the ideas, the material, the voice
    // and the music, in the column's order.
    enum class Place { project, idea, assets, voice, music };

    MotionQuestionnaire(MotionStudioModel *model, ProfileManager *manager, ClaudeAccountsModel *accounts,
                        PathChooser::Function choose, QWidget *parent = nullptr);

    // Puts a card in its place, replacing the one there.
    void setCard(Place place, QWidget *card);

    MotionCard *accountCard() const { return m_accountCard; }
    ClaudeAccountPicker *accountPicker() const { return m_picker; }
    FormatDurationCard *formatCard() const { return m_format; }
    AudienceCard *audienceCard() const { return m_audience; }
    VisualStyleCard *styleCard() const { return m_style; }
    GenerateCard *generateCard() const { return m_generate; }
    MotionProjectCard *projectCard() const { return m_project; }
    IdeaCard *ideaCard() const { return m_idea; }
    AssetsCard *assetsCard() const { return m_assets; }
    VoiceCard *voiceCard() const { return m_voice; }
    MusicCard *musicCard() const { return m_music; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();
    QVBoxLayout *addPlace(Place place);

    MotionStudioModel *m_model;
    QVBoxLayout *m_layout;
    QMap<Place, QVBoxLayout *> m_places;
    MotionCard *m_accountCard;
    ClaudeAccountPicker *m_picker;
    FormatDurationCard *m_format;
    AudienceCard *m_audience;
    VisualStyleCard *m_style;
    GenerateCard *m_generate;
    MotionProjectCard *m_project;
    IdeaCard *m_idea;
    AssetsCard *m_assets;
    VoiceCard *m_voice;
    MusicCard *m_music;
};
