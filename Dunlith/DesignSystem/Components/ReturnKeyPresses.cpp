#include "DesignSystem/Components/ReturnKeyPresses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr const char *defaultButtonProperty = "_kelvo_returnIsDefault";

bool isReturn(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Presses the control as Space would; false when it is no such control.
bool press(QWidget *control)
{
    if (!control || !control->isEnabled())
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->click();
        return true;
    }
    if (auto *choice = qobject_cast<QComboBox *>(control); choice && !choice->isEditable()) {
        choice->showPopup();
        return true;
    }
    return false;
}

} // namespace

ReturnKeyPresses::ReturnKeyPresses(QObject *parent)
    : QObject(parent)
{
}

void ReturnKeyPresses::install(QObject *owner)
{
    qApp->installEventFilter(new ReturnKeyPresses(owner));
}

void ReturnKeyPresses::leaveToDefaultButton(QWidget *sheet)
{
    sheet->setProperty(defaultButtonProperty, true);
}

bool ReturnKeyPresses::eventFilter(QObject *watched, QEvent *event)
{
    // A key event climbs from the focused widget to its window while nobody takes it: only
    // one that reaches the window untaken is this filter's.
    if (!isReturn(event) || !watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    QWidget *focused = window->focusWidget();
    if (!focused || focused == window || window->property(defaultButtonProperty).toBool())
        return false;
    if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
        return false;
    return press(focused);
}
