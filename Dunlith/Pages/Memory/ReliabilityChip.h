#pragma once

#include "KelvoCore/Reliability.h"

#include <QAbstractButton>

// A reliability filter of the Memory page's list: the grade's title in a capsule, accented
// while the grade is chosen.
class ReliabilityChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ReliabilityChip(Reliability grade, QWidget *parent = nullptr);

    Reliability grade() const { return m_grade; }
    void setChosen(bool chosen);
    bool isChosen() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Reliability m_grade;
};
