/*
 * Shows one row per Claude Code account and keeps the rows in step with the accounts model and the
 * profiles. Data flows in a circle: refresh hands the current account list to the model, the
 * model's signals lead to rebuild, and rebuild replaces every row with one made from the model's
 * present state. Rows report back through signals, which start a sign-in or change the selection.
 * No row is updated in place, so whatever must outlast a rebuild, such as the selection and the
 * note, is held by the picker.
 */
#include "Pages/Accounts/ClaudeAccountPicker.h"

#include "AccountState/AccountState.h"
#include "Accounts/ClaudeCodeAccount.h"
#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/ClaudeAccountPickerRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

ClaudeAccountPicker::ClaudeAccountPicker(ProfileManager *manager, ClaudeAccountsModel *accounts, Choice choice,
                                         std::optional<QString> hint, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_accounts(accounts)
    , m_choice(choice)
    , m_rowsLayout(new QVBoxLayout)
    , m_noteLabel(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textSecondary(), this))
    , m_refresh(new KelvoButton(tr("Refresh"), KelvoButtonKind::Ghost, KelvoControlSize::Small, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);
    m_noteLabel->setWrapping(true);
    m_noteLabel->hide();
    layout->addWidget(m_noteLabel);

    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    // With or without a hint, something stretches on the left, which keeps Refresh at the right
    // edge.
    if (hint) {
        auto *hintLabel = new KelvoLabel(*hint, KelvoFont::caption(), KelvoColor::textTertiary(), this);
        hintLabel->setWrapping(true);
        foot->addWidget(hintLabel, 1, Qt::AlignTop);
    } else {
        foot->addStretch(1);
    }
    foot->addSpacing(12);
    m_refresh->setSymbol(u"arrow.clockwise"_symbol);
    foot->addWidget(m_refresh, 0, Qt::AlignTop);
    layout->addLayout(foot);

    connect(m_refresh, &QAbstractButton::clicked, this, [this] { refresh(ClaudeAccountsModel::Refresh::force); });
    // Each of these signals leads to a full rebuild, so a row never has to follow the model
    // itself.
    connect(manager, &ProfileManager::profilesChanged, this, &ClaudeAccountPicker::rebuild);
    connect(accounts, &ClaudeAccountsModel::statusChanged, this, &ClaudeAccountPicker::rebuild);
    connect(accounts, &ClaudeAccountsModel::usageChanged, this, &ClaudeAccountPicker::rebuild);
    connect(accounts, &ClaudeAccountsModel::refreshingChanged, this, &ClaudeAccountPicker::rebuild);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ClaudeAccountPicker::applicationStateChanged);
    rebuild();
}

// Does not emit selectionChanged: that signal is for choices made in the rows, so a page may call
// this from its handler without starting a loop.
void ClaudeAccountPicker::setSelection(const std::optional<QString> &id)
{
    if (id == m_selection)
        return;
    m_selection = id;
    rebuild();
}

// Worked out from the profiles on each call, so a refresh or rebuild after profilesChanged already
// covers the new set.
QList<ClaudeCodeAccount> ClaudeAccountPicker::accountList() const
{
    return ClaudeCodeAccount::all(m_manager->profiles(), m_manager->store());
}

void ClaudeAccountPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh(ClaudeAccountsModel::Refresh::ifStale);
}

void ClaudeAccountPicker::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // The flag serves one activation only: it is cleared here, and later returns go back to
    // refreshing if stale.
    const auto when =
        m_forceNextActivation ? ClaudeAccountsModel::Refresh::force : ClaudeAccountsModel::Refresh::ifStale;
    m_forceNextActivation = false;
    refresh(when);
}

void ClaudeAccountPicker::refresh(ClaudeAccountsModel::Refresh when)
{
    // The model is held by a QPointer, which turns null if the model is destroyed first.
    if (m_accounts)
        m_accounts->refresh(accountList(), when);
}

// Starts the sign-in and leaves a note on how it went. Only a start that did not throw asks for
// the forced refresh on return. The note outlives rebuilds and stays until another attempt
// replaces it.
void ClaudeAccountPicker::connectAccount(const ClaudeCodeAccount &account)
{
    try {
        m_accounts->signIn(account);
        m_note = Note {tr("Follow the steps in the browser, then come back: Kelvo AI checks again by itself."),
                       KelvoTone::info};
        m_forceNextActivation = true;
    } catch (const KelvoError &error) {
        m_note = Note {error.description(), KelvoTone::error};
    } catch (const std::exception &error) {
        m_note = Note {QString::fromLocal8Bit(error.what()), KelvoTone::error};
    }
    showNote();
}

void ClaudeAccountPicker::showNote()
{
    m_noteLabel->setVisible(m_note.has_value());
    if (!m_note)
        return;
    m_noteLabel->setText(m_note->text);
    // Only an error has a colour of its own; other tones share the secondary text colour.
    m_noteLabel->setColor(m_note->tone == KelvoTone::error ? KelvoColor::error() : KelvoColor::textSecondary());
}

QString ClaudeAccountPicker::limitLabel(const QString &title, const ClaudeUsage::Window &window, const QDateTime &now)
{
    if (!window.resetsAt)
        return title;
    const QDateTime reset = window.resetsAt->toLocalTime();
    // Both times are made local before their dates are compared: at UTC+2, a reset at 23:30 UTC
    // falls at 01:30 on the next day, so the label names the weekday.
    const bool today = reset.date() == now.toLocalTime().date();
    const QString time = KelvoFormat::date(reset, today ? DateForm::time : DateForm::weekdayTime);
    return tr("%1 · resets %2").arg(title, time);
}

// An account whose status is not known yet, or names no plan, gets just its name and aliases.
QString ClaudeAccountPicker::detailLine(const ClaudeAccountRow &row, const std::optional<ClaudeCodeStatus> &status)
{
    QStringList parts {row.account.name};
    parts += row.aliases;
    if (status && status->subscriptionType)
        parts.append(AccountState::planName(*status->subscriptionType));
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> ClaudeAccountPicker::accountWithKeyboard() const
{
    const QWidget *focused = QApplication::focusWidget();
    for (const ClaudeAccountPickerRow *row : m_rows) {
        // The focus may be on the row itself or on a control inside it, such as Connect; both
        // count as that account.
        if (focused && (focused == row || row->isAncestorOf(focused)))
            return row->content().row.account.id;
    }
    return std::nullopt;
}

// Replaces all rows. The focused account is read first, while the old rows are still shown, since
// hiding a focused row takes the focus from it.
void ClaudeAccountPicker::rebuild()
{
    // The keyboard stays on its account across the rows made anew: choosing one with Space
    // rebuilds them all.
    const std::optional<QString> keyboardOn = accountWithKeyboard();
    // A row may be delivering the signal that led here: it goes once that has returned.
    for (ClaudeAccountPickerRow *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        // Hidden at once, because the row lives on until the event loop deletes it and would
        // otherwise be seen beside its successor.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    if (!m_accounts)
        return;
    // One moment for the whole pass, so all labels agree on which day is today.
    const QDateTime now = QDateTime::currentDateTime();
    const bool refreshing = m_accounts->refreshing();
    for (const ClaudeAccountRow &row : m_accounts->rows(accountList())) {
        const ClaudeCodeAccount &account = row.account;
        std::optional<ClaudeCodeStatus> status;
        if (const auto found = m_accounts->status().constFind(account.id); found != m_accounts->status().constEnd())
            status = *found;
        // An account without a status counts as not signed in; the refreshing check below keeps
        // that from showing as Connect too early.
        const bool signedIn = status && status->loggedIn;
        const auto limits = m_accounts->limits(account);

        ClaudeAccountPickerRow::Content content;
        content.row = row;
        content.displayName = m_accounts->displayName(account);
        content.detail = detailLine(row, status);
        using Trailing = ClaudeAccountPickerRow::Content::Trailing;
        // Connect is offered only when no refresh is running, as the answer may still change. A
        // signed-out account thus shows no button during a refresh and gets it back in the rebuild
        // that follows.
        if (signedIn || refreshing)
            content.trailing = limits && limits->isLimited() ? Trailing::limitReached : Trailing::nothing;
        else
            content.trailing = Trailing::connect;
        // Bars need both a sign-in and limits, and either window may be absent. The reason usage
        // could not be read appears only when there are no limits to show.
        if (signedIn && limits) {
            if (limits->session)
                content.bars.append({limitLabel(tr("Session (5 h)"), *limits->session, now), limits->session->used});
            if (limits->week)
                content.bars.append({limitLabel(tr("Week"), *limits->week, now), limits->week->used});
        } else if (signedIn) {
            const auto usage = m_accounts->usage().constFind(account.id);
            if (usage != m_accounts->usage().constEnd() && std::holds_alternative<ClaudeUsageError>(*usage))
                content.usageFailure = std::get<ClaudeUsageError>(*usage).description();
        }

        using Mark = ClaudeAccountPickerRow::Mark;
        Mark mark = Mark::none;
        // With nothing selected the comparison is false for every account, so all rows are
        // unselected; a read-only picker leaves the mark at none.
        if (m_choice == Choice::selectable)
            mark = m_selection == account.id ? Mark::selected : Mark::unselected;
        auto *view = new ClaudeAccountPickerRow(content, mark, this);
        // The account is captured by value, since the loop's reference ends long before a click.
        connect(view, &ClaudeAccountPickerRow::connectClicked, this, [this, account] { connectAccount(account); });
        if (mark != Mark::none) {
            connect(view, &ClaudeAccountPickerRow::chosen, this, [this, id = account.id] {
                if (m_selection == id)
                    return;
                // Stored before the signal goes out, so a page that answers with setSelection for
                // the same id returns at once. The rebuild comes last and shows whatever selection
                // the handlers left.
                m_selection = id;
                emit selectionChanged(m_selection);
                rebuild();
            });
        }
        m_rowsLayout->addWidget(view);
        m_rows.append(view);
        // Done after the row is in the layout. If the account is gone, no row matches and none
        // takes the keyboard.
        if (keyboardOn == account.id)
            view->takeKeyboard();
    }
    m_refresh->setEnabled(!refreshing);
}
