#pragma once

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
};
