/*
 * Builds the page of one account, with a header, the full button row and a grid of cards, and then
 * only updates the texts in it. Card rows are registered under their translated label by addRow,
 * and refreshState fills them by looking up the same label. The manager's signals lead to three
 * refreshes: refreshProfile for edits, refreshState for live marks and times, refreshFailure for
 * the error toast. The provider decides at construction which rows and cards exist, and
 * refreshState follows the same split.
 */
#include "Pages/Accounts/AccountDetailView.h"

#include "AccountState/AccountState.h"
#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/AccountActions.h"
#include "Pages/Accounts/AccountDataFolder.h"
#include "Pages/Accounts/AccountMenu.h"
#include "Pages/Accounts/AccountStatusView.h"
#include "Pages/Accounts/AdaptiveCardGrid.h"
#include "Pages/Accounts/ProfileIcon.h"
#include "Pages/Accounts/StandaloneAppSection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 32;
constexpr int kMaximumWidth = 1000;
constexpr int kLeastCardWidth = 320;
constexpr int kCardSpacing = 16;
// Stands in a row whose value is not known.
const QString dash = QStringLiteral("—");

} // namespace

AccountDetailView::AccountDetailView(ProfileManager *manager, const Profile &profile, std::function<void()> onEdit,
                                     std::function<void()> onDelete, QWidget *parent)
    : QScrollArea(parent)
    , m_manager(manager)
    , m_profile(profile)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
{
    // Lets the content follow the viewport's width, so texts wrap and the page does not keep its
    // own preferred width.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    ScrollFocus::attach(this, profile.name);
    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(content);
    // The cap includes the padding: at 1000 pixels, two margins of 32 leave 936 for the cards.
    column->setMaximumWidth(kMaximumWidth);
    outer->addWidget(column, 1);

    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(24);
    m_column->addWidget(buildHeader());
    m_actions = new AccountActions(manager, profile, AccountActions::Form::full, column);
    // The header is item 0 of the column and this row item 1. refreshFailure inserts its toast at
    // index 2, so a widget added before the grid would shift that place.
    m_column->addWidget(m_actions);

    m_grid = new AdaptiveCardGrid(kLeastCardWidth, kCardSpacing, column);
    m_grid->addCard(connectionCard());
    // The lambda is called on the spot to build the wrapped label. The text depends on the
    // provider alone, so no refresh touches it.
    m_grid->addCard(card(tr("Usage"), u"chart.bar"_symbol, [this] {
        auto *text = new KelvoLabel(usageText(m_profile.provider), KelvoFont::body(), KelvoColor::textSecondary());
        text->setWrapping(true);
        return text;
    }()));
    m_grid->addCard(isolationCard());
    m_grid->addCard(activityCard());
    // Claude Code accounts get no such card, which is why refreshProfile tests m_standalone before
    // using it.
    if (profile.provider == AIProvider::claudeDesktop) {
        m_standalone = new StandaloneAppSection(manager, profile);
        m_grid->addCard(card(tr("Standalone app"), u"app.badge"_symbol, m_standalone));
    }
    m_column->addWidget(m_grid);
    m_column->addStretch(1);
    // Called once the content has its layout, as QScrollArea needs to size it properly. The scroll
    // area owns the content from here.
    setWidget(content);
    // The page's own background shows through: nothing here paints the palette's.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which switches this flag on for the widget it is given.
    content->setAutoFillBackground(false);

    AccountState::watch(manager, this, [this] { refreshState(); });
    // The "Last check" row reads this time, so a finished check that changes nothing else still
    // updates it.
    connect(manager, &ProfileManager::lastConnectionCheckChanged, this, &AccountDetailView::refreshState);
    connect(manager, &ProfileManager::errorsChanged, this, &AccountDetailView::refreshFailure);
    connect(manager, &ProfileManager::profilesChanged, this, &AccountDetailView::refreshProfile);
    // Needs every row and the status view in place, as it looks them up without testing for null.
    refreshState();
    refreshFailure();
    // Each detail checks its account's sign-in once, when it is built.
    manager->refreshConnection(profile);
}

StatusIndicator *AccountDetailView::statusIndicator() const
{
    return m_status->indicator();
}

QString AccountDetailView::usageText(AIProvider provider)
{
    if (provider == AIProvider::claudeCode)
        return tr("Claude Code keeps local session logs; the Analytics page shows the real token counts read from them.");
    return tr("Not available. Claude Desktop doesn't expose usage or remaining quota for an account, and Kelvo AI "
              "never estimates it as if it were measured.");
}

QString AccountDetailView::isolationText(AIProvider provider)
{
    if (provider == AIProvider::claudeCode)
        return tr("Runs the official Claude Code CLI with its own configuration folder (CLAUDE_CONFIG_DIR): its "
                  "sign-in and projects are separate from ~/.claude.");
    return tr("Runs the official Claude app with its own data folder (--user-data-dir): sign-in, history and settings "
              "never mix with other accounts. Kelvo AI checks this at every launch.");
}

// Runs inside the constructor and reads m_profile, m_onEdit and m_onDelete, which the initialiser
// list has set by then.
QWidget *AccountDetailView::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_icon = new ProfileIcon(m_profile.color, m_profile.symbol, 56, header);
    row->addWidget(m_icon);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_name = new KelvoLabel(m_profile.name, KelvoFont::h1(), KelvoColor::textPrimary(),
                            header);
    // The name takes the width left by its neighbours and asks for none itself, so a long one
    // cannot push the page wider.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titles->addWidget(m_name);
    // In a narrow window the status goes under the badge rather than pushing the page wider.
    auto *statusRow = new QWidget(header);
    auto *statusFlow = new FlowLayout(12, statusRow);
    // Applies once the status has wrapped below the badge; side by side they keep the 12 pixels
    // given above.
    statusFlow->setRowSpacing(4);
    const bool code = m_profile.provider == AIProvider::claudeCode;
    auto *badge = new Badge(tr("Anthropic · %1").arg(AIAccountCard::clientTitle(m_profile.provider)),
                            KelvoTone::neutral, code ? u"terminal"_symbol : u"macwindow"_symbol, statusRow);
    statusFlow->addWidget(badge);
    statusFlow->setAlignment(badge, Qt::AlignVCenter);
    m_status = new AccountStatusView(statusRow);
    statusFlow->addWidget(m_status);
    statusFlow->setAlignment(m_status, Qt::AlignVCenter);
    titles->addWidget(statusRow);
    row->addLayout(titles, 1);

    m_edit = new KelvoButton(tr("Edit"), KelvoButtonKind::Secondary, KelvoControlSize::Regular, header);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function throws.
        if (m_onEdit)
            m_onEdit();
    });
    row->addWidget(m_edit);
    m_menu = new AccountMenu(m_manager, m_profile, m_onEdit, m_onDelete, header);
    row->addWidget(m_menu);
    return header;
}

// Puts a small caption over the content and wraps both in a surface. Titles are recorded in the
// order the cards are built, so a Claude Desktop account ends with Connection, Usage, Isolation,
// Activity, Standalone app.
QWidget *AccountDetailView::card(const QString &title, const QString &symbol, QWidget *content)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(new SymbolView(symbol, 11, SymbolImage::Weight::Medium, KelvoColor::textTertiary(), body));
    auto *caption = new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary(),
                                   body);
    caption->setUppercase(true, 0.5);
    label->addWidget(caption);
    label->addStretch(1);
    column->addLayout(label);
    column->addWidget(content);
    // Keeps the content at the top when the card is taller than it needs.
    column->addStretch(1);
    m_cardTitles.append(title);
    return kelvoSurface(body, 14, KelvoColor::surface(), 16);
}

// Returns the value label, empty at first. The translated label is the key for both the row and
// its value, so each label must be unique on the page and a lookup must pass the very same text.
KelvoLabel *AccountDetailView::addRow(QVBoxLayout *rows, const QString &label)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    line->addWidget(new KelvoLabel(label, KelvoFont::bodySmall(), KelvoColor::textTertiary(), row),
                    0, Qt::AlignTop);
    line->addStretch(1);
    auto *value = new KelvoLabel(QString(), KelvoFont::bodySmall(), KelvoColor::textPrimary(), row);
    // Long values such as an e-mail address or organization name wrap inside the row instead of
    // widening the card.
    value->setWrapping(true);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(value, 1);
    rows->addWidget(row);
    m_rows.insert(label, row);
    m_values.insert(label, value);
    return value;
}

// Null for an unknown label as well as for a row hidden now, such as "Process" while nothing runs.
// isHidden reads the row's own state, so it does not depend on the page being on screen in the way
// isVisible does.
KelvoLabel *AccountDetailView::rowValue(const QString &label) const
{
    const QWidget *row = m_rows.value(label);
    if (!row || row->isHidden())
        return nullptr;
    return m_values.value(label);
}

QVBoxLayout *AccountDetailView::column(QWidget *content)
{
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    return rows;
}

// The rows here and the branches in refreshState must match: a label looked up there but not added
// here would give a null label.
QWidget *AccountDetailView::connectionCard()
{
    auto *content = new QWidget;
    QVBoxLayout *rows = column(content);
    addRow(rows, tr("Status"));
    if (m_profile.provider == AIProvider::claudeDesktop) {
        // Set once and left alone by refreshState, since it is the same for every Claude Desktop
        // account.
        addRow(rows, tr("Sign-in method"))->setText(tr("Official Claude sign-in, in the account's window"));
    } else {
        addRow(rows, tr("Account"));
        addRow(rows, tr("Organization"));
        addRow(rows, tr("Plan"));
    }
    addRow(rows, tr("Last check"));
    return card(tr("Connection"), u"person.badge.key"_symbol, content);
}

QWidget *AccountDetailView::isolationCard()
{
    auto *content = new QWidget;
    QVBoxLayout *rows = column(content);
    auto *text = new KelvoLabel(isolationText(m_profile.provider), KelvoFont::body(), KelvoColor::textSecondary(), content);
    text->setWrapping(true);
    rows->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addWidget(new KelvoLabel(tr("Data folder"), KelvoFont::bodySmall(), KelvoColor::textTertiary(), content));
    row->addStretch(1);
    auto *reveal = new KelvoButton(tr("Show in Files"), KelvoButtonKind::Ghost, KelvoControlSize::Small, content);
    reveal->setObjectName(QStringLiteral("showDataFolder"));
    // The id is read at the click, and the folder is created then if the account has none yet.
    connect(reveal, &QAbstractButton::clicked, this,
            [this] { AccountDataFolder::reveal(m_manager->store(), m_profile.id); });
    row->addWidget(reveal);
    rows->addLayout(row);
    return card(tr("Isolation"), u"lock.shield"_symbol, content);
}

QWidget *AccountDetailView::activityCard()
{
    auto *content = new QWidget;
    QVBoxLayout *rows = column(content);
    addRow(rows, tr("Last used"));
    addRow(rows, tr("Created"));
    // Shown only while the account runs; refreshState hides the whole row otherwise.
    KelvoLabel *process = addRow(rows, tr("Process"));
    process->setTextFont(KelvoFont::mono());
    return card(tr("Activity"), u"clock"_symbol, content);
}

// Stops for an account the manager no longer has and for one that did not change. The copy is
// replaced first, because refreshState takes the last use and the creation date from it.
void AccountDetailView::refreshProfile()
{
    const std::optional<Profile> profile = m_manager->profile(m_profile.id);
    if (!profile || *profile == m_profile)
        return;
    m_profile = *profile;
    m_name->setText(profile->name);
    m_icon->setIcon(profile->color, profile->symbol);
    m_actions->setProfile(*profile);
    m_menu->setProfile(*profile);
    if (m_standalone)
        m_standalone->setProfile(*profile);
    refreshState();
}

void AccountDetailView::refreshState()
{
    const AccountState state(m_profile, *m_manager);
    m_status->setState(state);

    KelvoLabel *status = m_values.value(tr("Status"));
    if (m_profile.provider == AIProvider::claudeDesktop) {
        // For Claude Desktop this row shows the sign-in line, or "Unknown" without one, while the
        // header shows the state itself. Claude Code has the state's main text in both places.
        status->setText(state.connection.value_or(tr("Unknown")));
        status->setColor(state.connectionTone == KelvoTone::warning ? KelvoColor::warning() : KelvoColor::textPrimary());
    } else {
        status->setText(state.primary);
        const auto found = m_manager->codeStatus().constFind(m_profile.id);
        // Two things can be missing, the whole status or a single field, and both end as a dash: a
        // status with an e-mail address but no organization shows the address and "—".
        const std::optional<ClaudeCodeStatus> code =
            found == m_manager->codeStatus().constEnd() ? std::nullopt : std::optional(*found);
        m_values.value(tr("Account"))->setText(code && code->email ? *code->email : dash);
        m_values.value(tr("Organization"))->setText(code && code->orgName ? *code->orgName : dash);
        m_values.value(tr("Plan"))->setText(code && code->subscriptionType
                                                ? AccountState::planName(*code->subscriptionType)
                                                : dash);
    }
    const auto checked = m_manager->lastConnectionCheck().constFind(m_profile.id);
    // An account without a recorded check shows the dash.
    m_values.value(tr("Last check"))
        ->setText(checked == m_manager->lastConnectionCheck().constEnd() ? dash : KelvoFormat::relative(*checked));

    m_values.value(tr("Last used"))
        ->setText(m_profile.lastUsedAt ? KelvoFormat::date(*m_profile.lastUsedAt, DateForm::dateTime) : tr("Never"));
    m_values.value(tr("Created"))->setText(KelvoFormat::date(m_profile.createdAt, DateForm::date));
    const auto running = m_manager->running().constFind(m_profile.id);
    const bool live = running != m_manager->running().constEnd();
    // The row goes as a whole, label included, so no empty "Process" line remains. The entry is
    // read below only when live, as the end iterator has no value.
    m_rows.value(tr("Process"))->setVisible(live);
    if (live)
        m_values.value(tr("Process"))->setText(tr("PID %1").arg(running->pid()));
}

// Leaves at most one toast on the page. An error that stays the same keeps its toast, a different
// text replaces it, and no error removes it.
void AccountDetailView::refreshFailure()
{
    const auto found = m_manager->errors().constFind(m_profile.id);
    const bool failed = found != m_manager->errors().constEnd();
    // The order of the tests matters: found may be read only when there is an entry, and !failed
    // ends the test before that.
    if (m_failure && (!failed || m_failure->property("text").toString() != *found)) {
        m_column->removeWidget(m_failure);
        m_failure->hide();
        // The toast may still be running its own dismiss callback, which goes through dismissError
        // and can lead back here, so it is deleted later rather than now.
        m_failure->deleteLater();
        m_failure = nullptr;
    }
    // A toast still present at this point already shows the current text.
    if (!failed || m_failure)
        return;
    // The callback holds the manager and the id by value, so it does not reach into this page.
    ProfileManager *manager = m_manager;
    const QUuid id = m_profile.id;
    m_failure = new Toast(tr("Last action failed"), *found, KelvoTone::error, [manager, id] { manager->dismissError(id); });
    // Kept on the toast for the comparison at the next error change.
    m_failure->setProperty("text", *found);
    // Between the actions and the cards.
    m_column->insertWidget(2, m_failure);
}
