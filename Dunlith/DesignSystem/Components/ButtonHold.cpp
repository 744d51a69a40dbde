/*
 * Keeps a button focusable but deaf to presses by giving it a child object that filters its
 * events. The child's presence is the whole state: hold creates it, isHeld looks for it, and
 * release deletes it, which takes the filter and the dimming away. setAvailable picks between this
 * and plain disabling by where the keyboard is.
 */
#include "DesignSystem/Components/ButtonHold.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>

namespace {
// As a disabled button draws itself.
constexpr qreal heldOpacity = 0.45;
} // namespace

ButtonHold::ButtonHold(QAbstractButton *button)
    : QObject(button)
    , m_button(button)
{
    button->installEventFilter(this);
    // A button already drawn through an effect (a shadow) keeps it and its look.
    if (!button->graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(button);
        dim->setOpacity(heldOpacity);
        button->setGraphicsEffect(dim);
        m_dimmed = true;
    }
}

ButtonHold::~ButtonHold()
{
    m_button->removeEventFilter(this);
    if (m_dimmed)
        m_button->setGraphicsEffect(nullptr);
}

void ButtonHold::hold(QAbstractButton *button)
{
    // A second child would outlive one release, which deletes a single one.
    if (!isHeld(button))
        new ButtonHold(button);
}

void ButtonHold::release(QAbstractButton *button)
{
    // Deleting null does nothing, so a button that is not held may be released.
    delete button->findChild<ButtonHold *>(QString(), Qt::FindDirectChildrenOnly);
}

void ButtonHold::setAvailable(QAbstractButton *button, bool available)
{
    if (available) {
        release(button);
        button->setEnabled(true);
    } else if (button->isEnabled() && button->window()->focusWidget() == button) {
        hold(button);
    } else if (!isHeld(button)) {
        // A button already held stays held, even when the keyboard has since moved on.
        button->setEnabled(false);
    }
}

bool ButtonHold::isHeld(const QAbstractButton *button)
{
    return button->findChild<ButtonHold *>(QString(), Qt::FindDirectChildrenOnly);
}

bool ButtonHold::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Other keys, such as Tab, pass through, so the user can still leave the button.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
