#pragma once

#include "Pages/Motion/MotionCard.h"
#include "Pages/Motion/PathChooser.h"

class KeyEntry;
class KelvoLabel;
class KelvoSelect;
class MotionStudioModel;
class PathRow;
class SuggestionField;

// Where the video's music comes from, its mood, the user's own track with free music
// libraries, and the ElevenLabs key while the generated music needs one.
class MusicCard : public MotionCard
{
    Q_OBJECT
public:
    MusicCard(MotionStudioModel *model, PathChooser::Function choose, QWidget *parent = nullptr);

    void refresh();

    KelvoSelect *source() const { return m_source; }
    QWidget *moodField() const { return m_moodField; }
    SuggestionField *mood() const { return m_mood; }
    QWidget *ownTrack() const { return m_ownTrack; }
    PathRow *track() const { return m_track; }
    KeyEntry *keyEntry() const { return m_keyEntry; }

    // The moods offered without an analysis.
    static QStringList defaultMoods();

private:
    MotionStudioModel *m_model;
    PathChooser::Function m_choose;
    KelvoSelect *m_source;
    KelvoLabel *m_summary;
    SuggestionField *m_mood;
    QWidget *m_moodField;
    QWidget *m_ownTrack;
    PathRow *m_track;
    KeyEntry *m_keyEntry;
};
