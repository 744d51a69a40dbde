#pragma once

#include "DesignSystem/Components/SelectableButton.h"

// A small clickable proposal: its title (shown as passed, at most two lines), a star before
// it when recommended, and a selected look. Selection belongs to the caller: a click only
// reports clicked(), as the press and toggle actions of assistive technology do.
class SuggestionChip : public SelectableButton
{
    Q_OBJECT
public:
    SuggestionChip(const QString &title, bool recommended, QWidget *parent = nullptr);

    bool isRecommended() const { return m_recommended; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textBox(int width) const;
    int leading() const;

    bool m_recommended;
};
