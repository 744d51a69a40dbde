#pragma once

#include <QAccessible>

class QWidget;

// The role assistive technology announces for a widget that draws what it shows itself: Qt
// gives a plain widget, a window that is not a dialog and a chart view no role of their own,
// so they come out as empty containers. Set before anything asks for the widget's accessible
// interface (in its constructor).
class AccessibleRole
{
public:
    AccessibleRole() = delete;

    static void set(QWidget *widget, QAccessible::Role role);
    // A drawing that screen readers pass over (an icon beside its name, a focus ring): a
    // graphic that reports itself invisible.
    static void hide(QWidget *widget);
};
