#pragma once

class QAbstractButton;
class QWidget;
class QString;

// How assistive technology hears a button that stands for one choice among others, and which
// of them is chosen: a check box of a group that allows several, a radio button of a group that
// allows one, a tab of a tab bar, or the current item of a list of places (the page, the
// category, the section shown), heard as selected. A checkable button is chosen when checked;
// any other says so with setChosen().
class AccessibleChoice
{
public:
    enum class Kind { checkBox, radioButton, pageTab, currentItem };
    // What holds the choices (or a control and what it shows): a group named by the label
    // shown above it, or a tab bar.
    enum class Group { labelled, tabBar };

    AccessibleChoice() = delete;

    // Set once the button is made, before it shows; the kind may change until then.
    static void set(QAbstractButton *button, Kind kind);
    static void setChosen(QAbstractButton *button, bool chosen);
    static bool isChosen(const QAbstractButton *button);
    // Tells assistive technology that the button's choice changed (a checkable button's check
    // is told by Qt; a tab's or a current item's selection is not).
    static void announce(QAbstractButton *button);

    // A container of choices: heard as a group (or a tab bar) with the name it is given.
    static void setGroup(QWidget *container, Group group);
    // Names every group of choices under box that has no name yet: the label a form shows above it.
    static void nameGroupsIn(QWidget *box, const QString &label);
};
