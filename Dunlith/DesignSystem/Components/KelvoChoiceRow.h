#pragma once

#include "DesignSystem/Components/KelvoOption.h"

#include <QFont>
#include <QList>
#include <QWidget>

class AnimatedValue;
class KelvoColor;
class PlainTextButton;
class QLayout;

// A row of plain buttons, one per option, of which the one whose value equals the selection
// shows as selected (checked). Clicking a button, or its accessible press or toggle action,
// selects its value. The mark behind the selected button (a segment's background, a tab's
// underline) slides from the old selection to the new one; subclasses say where it goes and
// paint it. A selection matching no option selects nothing. Assistive technology hears the row
// as a group of radio buttons, named by the label of the form's field that holds it.
class KelvoChoiceRow : public QWidget
{
    Q_OBJECT
public:
    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant &value);
    int selectedIndex() const;

    QList<PlainTextButton *> buttons() const { return m_buttons; }
    // Heard as a tab bar whose tabs swap the view below it, rather than as a group of radio
    // buttons: for a row that switches what a page shows.
    void hearAsTabs();
    // The selection mark's rectangle now; empty when nothing is selected.
    QRectF markRect() const;

signals:
    // Only when the selection really changes.
    void selectionChanged(const QVariant &value);

protected:
    // wrapping: the buttons go on as many rows as the width needs, instead of one.
    enum class Rows { one, wrapping };
    KelvoChoiceRow(const KelvoOptions &options, const QFont &font, int durationMs, Rows rows, QWidget *parent);

    QLayout *rowLayout() const { return m_layout; }
    // Where the mark of a selected button lies, in this widget's coordinates.
    virtual QRectF markFor(const PlainTextButton *button) const = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Motion { jump, slide };
    void moveMark(Motion motion);

    KelvoOptions m_options;
    QVariant m_selection;
    QList<PlainTextButton *> m_buttons;
    QLayout *m_layout;
    QRectF m_from;
    QRectF m_to;
    AnimatedValue *m_slide;
};
