#pragma once

#include <QDialog>

class KelvoButton;
class KelvoLabel;

// Asks before an account goes: its title and what happens to the account's files, with
// "Move to Trash" beside Cancel (the default, also on Escape). Accepted only by the first.
class DeletionConfirmation : public QDialog
{
    Q_OBJECT
public:
    DeletionConfirmation(const QString &title, const QString &message, QWidget *parent = nullptr);

    KelvoLabel *titleLabel() const { return m_title; }
    KelvoLabel *messageLabel() const { return m_message; }
    KelvoButton *trashButton() const { return m_trash; }
    KelvoButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvoLabel *m_title;
    KelvoLabel *m_message;
    KelvoButton *m_trash;
    KelvoButton *m_cancel;
};
