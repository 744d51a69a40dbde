#pragma once

#include "Pages/Motion/MotionCard.h"

class KelvoButton;
class KelvoSelect;
class MotionStudioModel;

// The model of the analysis and the storyboard, and the button that designs the video.
class GenerateCard : public MotionCard
{
    Q_OBJECT
public:
    explicit GenerateCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    KelvoSelect *modelChoice() const { return m_modelChoice; }
    KelvoButton *generateButton() const { return m_generate; }

private:
    MotionStudioModel *m_model;
    KelvoSelect *m_modelChoice;
    KelvoButton *m_generate;
};
