#pragma once

#include <QObject>

class QWidget;

// Return and Enter press the focused button, or open the focused drop-down, as Space does:
// Qt leaves them to a dialog's default button only. A control or row that takes Return itself
// keeps it; so does a sheet whose Return is its default button, which says so. Otherwise the
// key, reaching the window untaken, presses the control that has the focus. One for the
// application, as an event filter of it.
class ReturnKeyPresses : public QObject
{
    Q_OBJECT
public:
    explicit ReturnKeyPresses(QObject *parent = nullptr);

    // Filters the application's events while it lives.
    static void install(QObject *owner);
    // The sheet gives Return to its default button wherever its keyboard is.
    static void leaveToDefaultButton(QWidget *sheet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
