/*
 * Keeps a row of buttons, the selected value and a mark that slides between them. A click ends in
 * setSelection(), which updates the buttons, has moveMark() set the start and end rectangles, and
 * then emits the change; markRect() works out the place between the two from the animated value.
 */
#include "DesignSystem/Components/KelvoChoiceRow.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/PlainTextButton.h"

#include <QHBoxLayout>

namespace {
QRectF lerp(const QRectF &a, const QRectF &b, qreal t)
{
    // With one end empty there is nothing to slide between: the start is kept until t reaches 1,
    // then the end replaces it.
    if (a.isEmpty() || b.isEmpty())
        return t < 1 ? a : b;
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
            a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t};
}
} // namespace

KelvoChoiceRow::KelvoChoiceRow(const KelvoOptions &options, const QFont &font, int durationMs, Rows rows,
                               QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_layout(rows == Rows::wrapping ? static_cast<QLayout *>(new FlowLayout(0, this)) : new QHBoxLayout(this))
    , m_slide(new AnimatedValue(this, durationMs, QEasingCurve::OutCubic, 1))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // One option of the row is chosen at a time.
    AccessibleChoice::setGroup(this, AccessibleChoice::Group::labelled);
    for (int i = 0; i < options.size(); ++i) {
        auto *button = new PlainTextButton(options[i].title, font,
                                           KelvoColor::textSecondary(), KelvoColor::textPrimary(), this);
        AccessibleChoice::set(button, AccessibleChoice::Kind::radioButton);
        // The index is looked up in the row's own copy of the options, so the caller's list need
        // not outlive the constructor.
        connect(button, &QAbstractButton::clicked, this, [this, i] { setSelection(m_options[i].value); });
        m_layout->addWidget(button);
        m_buttons << button;
    }
    KelvoPainting::followAppearance(this);
}

void KelvoChoiceRow::hearAsTabs()
{
    AccessibleChoice::setGroup(this, AccessibleChoice::Group::tabBar);
    for (PlainTextButton *button : std::as_const(m_buttons))
        AccessibleChoice::set(button, AccessibleChoice::Kind::pageTab);
}

int KelvoChoiceRow::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_selection)
            return i;
    }
    return -1;
}

void KelvoChoiceRow::setSelection(const QVariant &value)
{
    if (value == m_selection)
        return;
    // Stored first because selectedIndex() and moveMark() read it. The signal goes out last, so a
    // listener finds the buttons and the mark's target up to date. With no match the index is -1
    // and every button is unselected.
    m_selection = value;
    const int selected = selectedIndex();
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(i == selected);
    moveMark(Motion::slide);
    emit selectionChanged(value);
}

QRectF KelvoChoiceRow::markRect() const
{
    return lerp(m_from, m_to, m_slide->value());
}

void KelvoChoiceRow::moveMark(Motion motion)
{
    const int selected = selectedIndex();
    // Read before the target and the slide value change, so a slide that is interrupted goes on
    // from where the mark is. Halfway from x 0 to 100, a move to 200 starts at 50.
    m_from = markRect();
    m_to = selected < 0 ? QRectF() : markFor(m_buttons[selected]);
    m_slide->jumpTo(0);
    if (motion == Motion::slide)
        m_slide->animateTo(1);
    else
        m_slide->jumpTo(1);
}

void KelvoChoiceRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // New button positions make the old mark rectangle stale; the mark jumps to its place and any
    // running slide ends.
    moveMark(Motion::jump);
}
