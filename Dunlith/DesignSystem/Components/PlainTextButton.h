#pragma once

#include "DesignSystem/Components/SelectableButton.h"

#include <QFont>
#include <QMargins>

class KelvoColor;

// A button with no chrome: its text, as passed, centred in its contents rectangle, coloured
// one token when selected and another otherwise. The segments, tabs and crumbs are these;
// their owners select them and draw whatever lies behind them. The whole rectangle takes
// clicks.
class PlainTextButton : public SelectableButton
{
    Q_OBJECT
public:
    PlainTextButton(const QString &text, const QFont &font, const KelvoColor &color,
                    const KelvoColor &checkedColor, QWidget *parent = nullptr);

    const KelvoColor &shownColor() const;
    void setTextFont(const QFont &font);
    // The keyboard's ring goes round the button with this room, outside its rectangle, for a
    // button whose title fills it (a tab, a crumb); by default it lies inside the rectangle,
    // for a button with room round its title (a segment).
    void setRingOutside(QMargins room);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    const KelvoColor *m_color;
    const KelvoColor *m_checkedColor;
    bool m_ringInside = true;
};
