#pragma once

#include "DesignSystem/Components/KelvoChoiceRow.h"

// A tab bar across the width offered, tabs at its leading edge 24 apart, on as many rows as
// the width needs: each title in body
// text at medium weight (textPrimary when selected, textSecondary otherwise) over a 2-high
// underline slot; the selected tab's accent underline slides to the tab clicked. A 1-high
// borderSecondary rule runs along the bottom, in front of the underline.
class KelvoTabs : public KelvoChoiceRow
{
    Q_OBJECT
public:
    explicit KelvoTabs(const KelvoOptions &tabs, QWidget *parent = nullptr);

protected:
    QRectF markFor(const PlainTextButton *button) const override;
    void paintEvent(QPaintEvent *event) override;
};
