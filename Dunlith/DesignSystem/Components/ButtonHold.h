#pragma once

#include <QObject>

class QAbstractButton;

// Holds a button while the work it started runs, in place of disabling it: a disabled control
// hands the keyboard to the next control of its window, and a screen reader follows it there,
// so the user would lose their place. A held button keeps the keyboard and its place in the Tab
// order, is drawn dimmed as a disabled one is, and takes no press of the mouse or the keys until
// released. Assistive technology's press action still reaches it: its owner ignores it while
// the button is held.
class ButtonHold : public QObject
{
    Q_OBJECT

public:
    static void hold(QAbstractButton *button);
    static void release(QAbstractButton *button);
    static bool isHeld(const QAbstractButton *button);
    // Makes the button available or not. An unavailable one the keyboard is on is held rather
    // than disabled, so that the keyboard and the screen reader stay where the user is; any
    // other is disabled. Its owner ignores the press action of a held one.
    static void setAvailable(QAbstractButton *button, bool available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ButtonHold(QAbstractButton *button);
    ~ButtonHold() override;

    QAbstractButton *m_button;
    bool m_dimmed = false;
};
