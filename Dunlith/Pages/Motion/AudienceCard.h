#pragma once

#include "Pages/Motion/MotionCard.h"

class MotionStudioModel;
struct MotionBrief;
class SuggestionField;

// Who the video is for and what it must say: audience, call to action, must-show and avoid,
// each with the analysis's proposals and the idea's value starred.
class AudienceCard : public MotionCard
{
    Q_OBJECT
public:
    explicit AudienceCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    SuggestionField *audience() const { return m_audience; }
    SuggestionField *callToAction() const { return m_callToAction; }
    SuggestionField *mustShow() const { return m_mustShow; }
    SuggestionField *avoid() const { return m_avoid; }

private:
    SuggestionField *addField(const QString &title, const QString &placeholder, QString MotionBrief::*text);

    MotionStudioModel *m_model;
    SuggestionField *m_audience;
    SuggestionField *m_callToAction;
    SuggestionField *m_mustShow;
    SuggestionField *m_avoid;
};
