#pragma once

#include "Accounts/ProfileColor.h"

#include <QAbstractButton>

// One colour of the account editor: a filled circle, ringed while it is the chosen one.
class ColorSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ColorSwatch(ProfileColor color, QWidget *parent = nullptr);

    ProfileColor profileColor() const { return m_color; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileColor m_color;
    bool m_selected = false;
};
