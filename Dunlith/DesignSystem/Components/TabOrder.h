#pragma once

#include <QList>

class QWidget;

// Tab order that follows what the user reads. Qt chains the controls in the order they were
// made, so a form whose parts are made out of order, or made again as its state changes,
// jumps around; this chains them in the order of the layouts instead.
class TabOrder
{
public:
    TabOrder() = delete;

    // Chains the controls under root that Tab reaches, in layout order (depth first, each
    // layout's items in order, widgets outside any layout after them).
    static void followLayout(QWidget *root);

    // Chains the controls under each of roots, root after root and each in layout order, right
    // after the last control before container in the focus chain: for a container that
    // places its children itself (a grid of cells) and makes them again as they change.
    static void followRoots(QWidget *container, const QList<QWidget *> &roots);

    // The control under root that Tab reaches first (root itself when it is the only one),
    // as shown now; null when there is none.
    static QWidget *firstControl(QWidget *root);

    // Whether the keyboard of root's window is on root, on a control under it, or on nothing:
    // a view about to give way may then hand it to the control that takes its place.
    static bool keyboardWithin(const QWidget *root);
    // Whether the keyboard of container's window is on a control inside it (not on container
    // itself): a key that climbs to a card or row from one of its own buttons is that button's.
    static bool keyboardInside(const QWidget *container);
    // Puts the keyboard on the control, scrolled into view in the scroll areas that hold it.
    static void giveKeyboard(QWidget *control);
};
