#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class KelvoButton;
class KelvoLabel;
class QHBoxLayout;
class QVBoxLayout;

// A message or a question in a small window of its own, painted from the tokens so it takes
// the light or dark look of the pages and changes with them: the title and the message wrap
// onto as many lines as they need (never cut), the buttons sit at the bottom right in the
// order they were added. The window is as wide as its buttons need, never narrower than
// `leastWidth`, and as high as its wrapped texts need.
//
// A cancel button, Escape and the window's close box reject the dialog; any other button
// accepts it. clickedButton() tells which button closed it (null for Escape or the close box).
// Return and Space press the focused button. When a destructive button is present the cancel
// button has the focus, so a stray key never destroys anything; otherwise the first primary
// button has it.
class KelvoAlert : public QDialog
{
    Q_OBJECT
public:
    static constexpr int leastWidth = 420;

    enum class Role { cancel, destructive, primary, secondary };

    KelvoAlert(const QString &title, const QString &message, QWidget *parent = nullptr);

    KelvoButton *addButton(const QString &text, Role role);
    // "Cancel" in the interface language.
    KelvoButton *addCancelButton();

    KelvoLabel *titleLabel() const { return m_title; }
    KelvoLabel *messageLabel() const { return m_message; }
    const QList<KelvoButton *> &buttons() const { return m_buttons; }
    // The first button of that role, or null.
    KelvoButton *button(Role role) const;
    KelvoButton *clickedButton() const { return m_clicked; }

    // The question asked before something that cannot be undone.
    struct Question
    {
        QString title;
        QString message;
        // The destructive button's text.
        QString action;
    };
    // Opens `question` window-modal over `parent` with the action beside Cancel and returns at
    // once; `onConfirm` runs when the action is chosen. The alert deletes itself when closed.
    static KelvoAlert *ask(const Question &question, QWidget *parent, std::function<void()> onConfirm);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Role roleOf(KelvoButton *button) const;
    void choose(KelvoButton *button);
    void fitToContents();
    void focusSafestButton();

    KelvoLabel *m_title;
    KelvoLabel *m_message;
    QVBoxLayout *m_column;
    QHBoxLayout *m_buttonRow;
    QList<KelvoButton *> m_buttons;
    QList<Role> m_roles;
    KelvoButton *m_clicked = nullptr;
};
