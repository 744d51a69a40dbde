#pragma once

class QAbstractItemView;

// What a screen reader says of a list's current row.
class CurrentRowAnnouncement
{
public:
    CurrentRowAnnouncement() = delete;

    // When Tab brings the keyboard into a list: Qt tells assistive technology of the list's
    // current row inside the list's focus event, and only then that the list took the focus, so
    // the reader says the list's name and not the row. Called from the view's focusInEvent, this
    // tells the current row again once that has been said, as after each arrow.
    static void afterFocusIn(QAbstractItemView *view);
    // Tells the current row as the place of the keyboard now: for a list that shows where the
    // keys typed elsewhere (a search field's) will act.
    static void now(QAbstractItemView *view);
};
