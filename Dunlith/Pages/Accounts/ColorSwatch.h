#pragma once

#include "Accounts/ProfileColor.h"

#include "DesignSystem/Components/SelectableButton.h"

// One colour of the account editor: a filled circle, ringed while it is the chosen one
// (read as checked by assistive technology).
class ColorSwatch : public SelectableButton
{
    Q_OBJECT
public:
    explicit ColorSwatch(ProfileColor color, QWidget *parent = nullptr);

    ProfileColor profileColor() const { return m_color; }

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileColor m_color;
};
