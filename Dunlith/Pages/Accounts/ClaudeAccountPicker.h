#pragma once

#include "Accounts/ClaudeAccountsModel.h"
#include "ClaudeCode/ClaudeUsage.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class ClaudeAccountPickerRow;
class KelvoButton;
class KelvoLabel;
class ProfileManager;
class QVBoxLayout;

// The Claude Code accounts with their sign-in and their session and week limits, to
// choose the account a piece of work runs under, or, read-only, to look at. Connect starts
// an account's sign-in; Refresh reads everything again. The list refreshes when shown and
// whenever the application becomes active. The selection belongs to the embedding page:
// the picker reports changes and shows what it is given.
class ClaudeAccountPicker : public QWidget
{
    Q_OBJECT
public:
    enum class Choice { readOnly, selectable };
    struct Note
    {
        QString text;
        KelvoTone tone = KelvoTone::info;
        friend bool operator==(const Note &, const Note &) = default;
    };

    ClaudeAccountPicker(ProfileManager *manager, ClaudeAccountsModel *accounts, Choice choice,
                        std::optional<QString> hint = {}, QWidget *parent = nullptr);

    // The chosen account id ("" is the default account); none when nothing is chosen.
    const std::optional<QString> &selection() const { return m_selection; }
    void setSelection(const std::optional<QString> &id);

    QList<ClaudeAccountPickerRow *> rows() const { return m_rows; }
    const std::optional<Note> &note() const { return m_note; }
    KelvoButton *refreshButton() const { return m_refresh; }

    // "Week", or "Week · resets 14:05" (today) / "Week · resets Thu 14:05" (another day).
    static QString limitLabel(const QString &title, const ClaudeUsage::Window &window, const QDateTime &now);
    // The account's name, its aliases and the capitalised plan, joined by " · ".
    static QString detailLine(const ClaudeAccountRow &row, const std::optional<ClaudeCodeStatus> &status);

signals:
    void selectionChanged(const std::optional<QString> &id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<ClaudeCodeAccount> accountList() const;
    void refresh(ClaudeAccountsModel::Refresh when);
    void applicationStateChanged(Qt::ApplicationState state);
    void connectAccount(const ClaudeCodeAccount &account);
    // The account whose row the keyboard is on or in.
    std::optional<QString> accountWithKeyboard() const;
    void rebuild();
    void showNote();

    ProfileManager *m_manager;
    QPointer<ClaudeAccountsModel> m_accounts;
    Choice m_choice;
    std::optional<QString> m_selection;
    std::optional<Note> m_note;
    // After a sign-in started, the next return to the application reads the accounts again
    // however recent the last refresh is: the user comes back from signing in.
    bool m_forceNextActivation = false;

    QVBoxLayout *m_rowsLayout;
    QList<ClaudeAccountPickerRow *> m_rows;
    KelvoLabel *m_noteLabel;
    KelvoButton *m_refresh;
};
