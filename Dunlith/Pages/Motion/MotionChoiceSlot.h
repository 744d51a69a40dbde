#pragma once

#include "DesignSystem/Components/KelvoOption.h"

#include <QVariant>
#include <QWidget>

class KelvoSegmented;

// Holds a segmented control whose options may change (a recommended mark moves, a duration
// is added): the control is made again only when its options do.
class MotionChoiceSlot : public QWidget
{
    Q_OBJECT
public:
    explicit MotionChoiceSlot(QWidget *parent = nullptr);

    void show(const KelvoOptions &options, const QVariant &selection);
    KelvoSegmented *control() const { return m_control; }

signals:
    // A click on another option.
    void chosen(const QVariant &value);

private:
    KelvoSegmented *m_control = nullptr;
    KelvoOptions m_options;
};
