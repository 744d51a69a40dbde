#pragma once

class QAbstractButton;
class QString;

// A button's title taken as it reads: Qt makes the letter after an & the button's Alt
// shortcut and leaves the & out of what assistive technology hears, so "Premium & minimal"
// would be heard as "Premium  minimal" and grab Alt+Space.
class ButtonTitle
{
public:
    ButtonTitle() = delete;

    // The button's text and accessible name are the title, with no shortcut made of it.
    static void set(QAbstractButton *button, const QString &title);
};
