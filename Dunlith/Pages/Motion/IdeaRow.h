#pragma once

#include "DesignSystem/Components/SelectableButton.h"
#include "Motion/MotionAnalysis.h"

// One video the analysis proposes: its title with a badge of its length and frame size,
// and its pitch below. The whole row is clickable; the selected row (the idea the brief came
// from) is tinted and reads as checked to assistive technology.
class IdeaRow : public SelectableButton
{
    Q_OBJECT
public:
    IdeaRow(const MotionAnalysis::Idea &idea, QWidget *parent = nullptr);

    const MotionAnalysis::Idea &idea() const { return m_idea; }
    QString badgeText() const { return m_badge; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;
    QRect pitchBox(int width) const;

    MotionAnalysis::Idea m_idea;
    QString m_badge;
};
