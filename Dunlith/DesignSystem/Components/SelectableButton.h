#pragma once

#include <QAbstractButton>

// A button whose checked state is its owner's selection: a click, or the press or toggle
// action of assistive technology, only reports clicked(), and the owner shows what it
// decided with setSelected(). Assistive technology hears it as a check box, checked when
// selected, unless its owner says otherwise (AccessibleChoice).
class SelectableButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SelectableButton(QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

protected:
    void nextCheckState() override {}

private:
    bool m_showingSelection = false;
};
