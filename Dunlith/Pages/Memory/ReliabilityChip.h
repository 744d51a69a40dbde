#pragma once

#include "DesignSystem/Components/SelectableButton.h"
#include "KelvoCore/Reliability.h"

// A reliability filter of the Memory page's list: the grade's title in a capsule, accented
// while the grade is chosen. The page chooses: a click, or the press or toggle action of
// assistive technology, only reports clicked().
class ReliabilityChip : public SelectableButton
{
    Q_OBJECT
public:
    explicit ReliabilityChip(Reliability grade, QWidget *parent = nullptr);

    Reliability grade() const { return m_grade; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Reliability m_grade;
};
