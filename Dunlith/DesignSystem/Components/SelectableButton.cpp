#include "DesignSystem/Components/SelectableButton.h"

#include "DesignSystem/Components/AccessibleChoice.h"

SelectableButton::SelectableButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // One of several a group allows, until its owner says the group allows one.
    AccessibleChoice::set(this, AccessibleChoice::Kind::checkBox);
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
    if (selected == isChecked())
        return;
    m_showingSelection = true;
    setChecked(selected);
    m_showingSelection = false;
    AccessibleChoice::announce(this);
}
