#pragma once

class QAbstractItemView;

// What a screen reader says when Tab brings the keyboard into a list: Qt tells assistive
// technology of the list's current row inside the list's focus event, and only then that the
// list took the focus, so the reader says the list's name and not the row. Called from the
// view's focusInEvent, this tells the current row again once that has been said, as after
// each arrow.
class CurrentRowAnnouncement
{
public:
    CurrentRowAnnouncement() = delete;

    static void afterFocusIn(QAbstractItemView *view);
};
