/*
 * Runs a modal question whose buttons each carry a role. addButton appends to m_buttons and
 * m_roles together, and the two lists must stay matched by index, since button() and roleOf() go
 * from one to the other. A click passes through choose, which records the button and then closes
 * the dialog as accepted or rejected. The fixed size is worked out again after each added button
 * and on each show.
 */
#include "DesignSystem/Components/KelvoAlert.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QMargins kMargins {24, 24, 24, 20};

KelvoButtonKind kindOf(KelvoAlert::Role role)
{
    switch (role) {
    case KelvoAlert::Role::destructive:
        return KelvoButtonKind::Destructive;
    case KelvoAlert::Role::primary:
        return KelvoButtonKind::Primary;
    case KelvoAlert::Role::cancel:
    case KelvoAlert::Role::secondary:
        break;
    }
    return KelvoButtonKind::Secondary;
}

} // namespace

KelvoAlert::KelvoAlert(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent)
    , m_title(new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary(), this))
    , m_message(new KelvoLabel(message, KelvoFont::body(), KelvoColor::textSecondary(), this))
    , m_column(new QVBoxLayout(this))
    , m_buttonRow(new QHBoxLayout)
{
    setModal(true);
    // A window manager cuts a long title in its narrow title bar: the bar names the window
    // the alert belongs to, and the alert shows its whole title itself.
    setWindowTitle(parent ? parent->window()->windowTitle() : title);
    setAccessibleName(title);
    m_column->setContentsMargins(kMargins);
    m_column->setSpacing(12);
    m_title->setWrapping(true);
    m_message->setWrapping(true);
    // A hidden label takes neither a row nor spacing in the column.
    m_message->setVisible(!message.isEmpty());
    m_column->addWidget(m_title);
    m_column->addWidget(m_message);
    m_column->addSpacing(8);
    m_buttonRow->setSpacing(8);
    // The stretch comes first, so the buttons gather at the trailing end in the order they were
    // added.
    m_buttonRow->addStretch(1);
    m_column->addLayout(m_buttonRow);
    KelvoPainting::followAppearance(this);
    fitToContents();
}

KelvoButton *KelvoAlert::addButton(const QString &text, Role role)
{
    auto *button = new KelvoButton(text, kindOf(role), KelvoControlSize::Regular, this);
    m_buttonRow->addWidget(button);
    m_buttons.append(button);
    m_roles.append(role);
    connect(button, &QAbstractButton::clicked, this, [this, button] { choose(button); });
    fitToContents();
    return button;
}

KelvoButton *KelvoAlert::addCancelButton()
{
    return addButton(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Cancel")), Role::cancel);
}

// Gives the first button added with the role, or null when there is none.
KelvoButton *KelvoAlert::button(Role role) const
{
    const qsizetype index = m_roles.indexOf(role);
    return index < 0 ? nullptr : m_buttons.at(index);
}

KelvoAlert::Role KelvoAlert::roleOf(KelvoButton *button) const
{
    // The button must come from addButton of this alert; for another one indexOf gives -1, which
    // at() does not accept.
    return m_roles.at(m_buttons.indexOf(button));
}

void KelvoAlert::choose(KelvoButton *button)
{
    // Set before closing, because accept and reject emit their signals at once and the handler in
    // ask reads clickedButton.
    m_clicked = button;
    // Only the cancel role rejects. A secondary button accepts as the primary does, so a caller
    // with several has to look at clickedButton.
    if (roleOf(button) == Role::cancel)
        reject();
    else
        accept();
}

KelvoAlert *KelvoAlert::ask(const Question &question, QWidget *parent, std::function<void()> onConfirm)
{
    auto *alert = new KelvoAlert(question.title, question.message, parent);
    alert->addCancelButton();
    KelvoButton *action = alert->addButton(question.action, Role::destructive);
    // The alert deletes itself once closed, so the pointer returned is good only until then.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QDialog::accepted, alert, [alert, action, onConfirm = std::move(onConfirm)] {
        if (alert->clickedButton() == action && onConfirm)
            onConfirm();
    });
    // Returns at once, without waiting for the answer, which arrives through onConfirm; a
    // cancelled question calls nothing.
    alert->open();
    return alert;
}

void KelvoAlert::fitToContents()
{
    // The buttons never squeeze: a row wider than the least width widens the window.
    const int buttonsWidth = m_buttonRow->minimumSize().width() + kMargins.left() + kMargins.right();
    // A button row of 400 needs 400 + 24 + 24 = 448, which is used if it exceeds leastWidth. The
    // height is then taken for that width, as the texts wrap.
    const int width = std::max(leastWidth, buttonsWidth);
    setFixedSize(width, m_column->totalHeightForWidth(width));
}

void KelvoAlert::focusSafestButton()
{
    // Beside a destructive button the focus goes to cancel, so a hasty Return destroys nothing.
    // When the role looked for is missing, the first button added takes it.
    KelvoButton *focus = m_roles.contains(Role::destructive) ? button(Role::cancel) : button(Role::primary);
    if (!focus && !m_buttons.isEmpty())
        focus = m_buttons.constFirst();
    if (focus)
        focus->setFocus();
}

void KelvoAlert::showEvent(QShowEvent *event)
{
    // The texts may have changed since the last button was added.
    fitToContents();
    QDialog::showEvent(event);
    focusSafestButton();
}

void KelvoAlert::keyPressEvent(QKeyEvent *event)
{
    // QDialog gives Return to a default push button, which the token buttons are not.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Null when the focus is on something else or nowhere; m_buttons holds no null, so the key
    // then goes on to QDialog.
    auto *focused = qobject_cast<KelvoButton *>(focusWidget());
    if (returnKey && event->modifiers() == Qt::NoModifier && m_buttons.contains(focused)) {
        focused->click();
        return;
    }
    // Escape is handled here by QDialog, which rejects without passing through choose.
    QDialog::keyPressEvent(event);
}

void KelvoAlert::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::elevated().color());
}
