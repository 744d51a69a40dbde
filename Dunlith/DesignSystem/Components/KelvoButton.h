#pragma once

#include "DesignSystem/Components/KelvoButtonKind.h"
#include "DesignSystem/Components/KelvoControlSize.h"

#include <QAbstractButton>
#include <QColor>

class AnimatedValue;

// A text button (optionally with a symbol before the text) in one of four kinds and three
// sizes, painted from the tokens: hover and press looks, a focus ring while it has keyboard
// focus, dimmed to 0.4 when disabled. The text is shown as passed.
//
// The focus ring lies 3 outside the button's rounded rectangle, so the widget keeps a margin
// of ringOutset around it; only the rounded rectangle takes clicks.
class KelvoButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int ringOutset = 3;

    explicit KelvoButton(const QString &text, KelvoButtonKind kind = KelvoButtonKind::Secondary,
                         KelvoControlSize size = KelvoControlSize::Regular, QWidget *parent = nullptr);

    KelvoButtonKind kind() const { return m_kind; }
    void setKind(KelvoButtonKind kind);
    KelvoControlSize controlSize() const { return m_size; }
    void setControlSize(KelvoControlSize size);
    // Stretches across the width its layout offers, the label centred.
    bool isFullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &name);

    bool isHovered() const { return m_hovered; }

    // The colours of a kind in a state, at the current appearance.
    struct Look
    {
        QColor foreground;
        QColor background;
        QColor border; // transparent for none
    };
    // A pressed button is under the pointer too.
    enum class State { rest, hovered, pressed };
    static Look look(KelvoButtonKind kind, State state);

    static QFont labelFont(KelvoControlSize size);
    static int horizontalPadding(KelvoButtonKind kind, KelvoControlSize size);
    static int leastHeight(KelvoControlSize size);

    // The button's rounded rectangle inside the widget.
    QRectF buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHovered(bool hovered);
    void updatePolicy();

    KelvoButtonKind m_kind;
    KelvoControlSize m_size;
    bool m_fullWidth = false;
    QString m_symbol;
    bool m_hovered = false;
    bool m_focused = false;
    AnimatedValue *m_hover;
    AnimatedValue *m_press;
};
