#include "DesignSystem/Components/SelectableButton.h"

SelectableButton::SelectableButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // Tab reaches it; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    // The toggle action of assistive technology flips the checked state without a click: the
    // flip is undone, and reported as the click it stands for.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_showingSelection)
            return;
        setSelected(!checked);
        click();
    });
}

void SelectableButton::setSelected(bool selected)
{
    m_showingSelection = true;
    setChecked(selected);
    m_showingSelection = false;
}
