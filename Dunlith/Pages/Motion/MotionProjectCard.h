#pragma once

#include "Pages/Motion/MotionCard.h"

class KelvoButton;
class KelvoLabel;
class KelvoSelect;
class MotionStudioModel;
class ProgressIndicator;

// The brief's project, the memory the video draws on, and the analysis of the project by
// Claude Code with its summary.
class MotionProjectCard : public MotionCard
{
    Q_OBJECT
public:
    explicit MotionProjectCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    KelvoSelect *project() const { return m_project; }
    KelvoLabel *memoryLine() const { return m_memory; }
    KelvoButton *analyseButton() const { return m_analyse; }
    KelvoLabel *status() const { return m_status; }

private:
    MotionStudioModel *m_model;
    KelvoSelect *m_project;
    KelvoLabel *m_memory;
    KelvoButton *m_analyse;
    ProgressIndicator *m_progress;
    KelvoLabel *m_status;
};
