/*
 * Holds one model and the widgets of a card of style choices, and hands out some of them by
 * pointer; refresh() is the public way in for an update.
 */
#pragma once

#include "Pages/Motion/MotionCard.h"

class KelvoLabel;
class MotionChoiceSlot;
class MotionStudioModel;
struct MotionBrief;
class SuggestionField;
class TextInput;

// The look of the video: style, pace, captions, colours and font.
class VisualStyleCard : public MotionCard
{
    Q_OBJECT
public:
    explicit VisualStyleCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    SuggestionField *style() const { return m_style; }
    MotionChoiceSlot *pace() const { return m_pace; }
    MotionChoiceSlot *captions() const { return m_captions; }
    KelvoLabel *colourHint() const { return m_hint; }

private:
    // The pointer to member tells which text of MotionBrief the input belongs to, so one helper
    // can serve several inputs.
    TextInput *addInput(const QString &placeholder, QString MotionBrief::*text);

    MotionStudioModel *m_model;
    SuggestionField *m_style;
    MotionChoiceSlot *m_pace;
    MotionChoiceSlot *m_captions;
    TextInput *m_primary;
    TextInput *m_accent;
    TextInput *m_font;
    KelvoLabel *m_hint;
};
