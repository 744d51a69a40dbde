#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

// A switch or check box as assistive technology presses it. Qt's own interface toggles the
// button through its Toggle action without a click: the switch turns, and its owner, who
// listens for clicks as the mouse and Space give them, never hears of it. Here the Toggle and
// Press actions click it, as the mouse does.
class ClickedToggleAccessible : public QAccessibleWidget
{
public:
    explicit ClickedToggleAccessible(QAbstractButton *button);

    // Gives the buttons of this class this interface. Call before anything asks for the
    // interface of one of them (in its constructor).
    static void installFor(const QMetaObject &buttonClass);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &name) override;

private:
    QAbstractButton *button() const;
};
