#pragma once

#include "DesignSystem/Components/KelvoChoiceRow.h"

// A compact row of segments, one per option, in a surface-filled rounded frame; the selected
// segment has the hover background and textPrimary text, and the background slides to the
// segment clicked. The control keeps its own size: it never stretches.
class KelvoSegmented : public KelvoChoiceRow
{
    Q_OBJECT
public:
    explicit KelvoSegmented(const KelvoOptions &options, QWidget *parent = nullptr);

protected:
    QRectF markFor(const PlainTextButton *button) const override;
    void paintEvent(QPaintEvent *event) override;
};
