/*
 * Builds the accounts page as one scrolling column of header, notices and sections, and keeps it
 * in step with the manager. A change of profiles refreshes the summary and may rebuild the
 * sections, while a change of running accounts touches only the summary. The grids recorded by
 * rebuildSections are the single source for sectionTitles and cards. Card clicks go through
 * forProfile, which looks the account up by id before calling the page's actions.
 */
#include "Pages/Accounts/AccountsListView.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/AccountNotices.h"
#include "Pages/Accounts/AdaptiveCardGrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 32;
constexpr int kMaximumWidth = 1200;
constexpr int kLeastCardWidth = 320;
constexpr int kCardSpacing = 16;
} // namespace

AccountsListView::AccountsListView(ProfileManager *manager, Actions actions, QWidget *parent)
    : QScrollArea(parent)
    , m_manager(manager)
    , m_actions(std::move(actions))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollFocus::attach(this, tr("AI Accounts"));
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(content);
    column->setMaximumWidth(kMaximumWidth);
    outer->addWidget(column, 1);
    // Once the column reaches its maximum of 1200, this takes the width left over, so the column
    // stays at the leading edge instead of being centred.
    outer->addStretch(0);

    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(24);
    // The header comes first and the notices second, because rebuildSections inserts at index 2.
    // Building the header also creates m_summary, which refreshSummary needs.
    m_column->addWidget(buildHeader());
    m_notices = new AccountNotices(manager, column);
    m_column->addWidget(m_notices);
    m_column->addStretch(1);
    setWidget(content);
    // The page's own background shows through: nothing here paints the palette's.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // setWidget turns automatic background filling on for its widget, so it has to be switched off
    // again after that call.
    content->setAutoFillBackground(false);

    connect(manager, &ProfileManager::profilesChanged, this, [this] {
        refreshSummary();
        rebuildSections();
    });
    // The running count appears in the summary only; the sections depend on the list of accounts.
    connect(manager, &ProfileManager::runningChanged, this, &AccountsListView::refreshSummary);
    refreshSummary();
    rebuildSections();
}

QWidget *AccountsListView::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KelvoLabel(tr("Accounts"), KelvoFont::h1(), KelvoColor::textPrimary(), header));
    m_summary = new KelvoLabel(QString(), KelvoFont::body(), KelvoColor::textSecondary(),
                               header);
    titles->addWidget(m_summary);
    row->addLayout(titles, 1);
    auto *add = new KelvoButton(tr("Add account"), KelvoButtonKind::Primary, KelvoControlSize::Regular, header);
    add->setSymbol(u"plus"_symbol);
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onAdd)
            m_actions.onAdd();
    });
    row->addWidget(add, 0, Qt::AlignTop);
    return header;
}

QString AccountsListView::summary(qsizetype accounts, qsizetype running)
{
    // The count picks the singular or plural form and fills %1, which leaves %2 as the lowest
    // marker for arg. So 2 and 1 give "2 accounts · 1 running".
    return KelvoFormat::counted(accounts, tr("%1 account · %2 running"), tr("%1 accounts · %2 running"))
        .arg(KelvoFormat::integer(running));
}

void AccountsListView::refreshSummary()
{
    m_summary->setText(summary(m_manager->profiles().size(), m_manager->running().size()));
}

void AccountsListView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The constructor's check may be out of date by the time the page is shown again.
    m_notices->refresh();
}

QStringList AccountsListView::sectionTitles() const
{
    QStringList titles;
    for (const auto &[title, grid] : m_grids)
        titles.append(title);
    return titles;
}

QList<AIAccountCard *> AccountsListView::cards() const
{
    QList<AIAccountCard *> all;
    for (const auto &[title, grid] : m_grids) {
        // The cast holds because rebuildSections adds nothing but AIAccountCard objects to these
        // grids.
        for (QWidget *card : grid->cards())
            all.append(static_cast<AIAccountCard *>(card));
    }
    return all;
}

void AccountsListView::rebuildSections()
{
    QList<QUuid> ids;
    for (const Profile &profile : m_manager->profiles())
        ids.append(profile.id);
    // Only ids and their order are compared, so an edit that leaves them alone keeps the cards and
    // their state. The test of m_sections lets the first call through: with no accounts, both
    // lists are empty and would already match.
    if (m_sections && ids == m_shownIds)
        return;
    m_shownIds = ids;
    if (m_sections) {
        m_column->removeWidget(m_sections);
        // A rebuild may start from an action inside one of these cards, so the old sections are
        // hidden at once but deleted only when control is back in the event loop.
        m_sections->hide();
        m_sections->deleteLater();
    }
    // These point into the old sections and must be dropped before those are destroyed.
    m_grids.clear();
    m_empty = nullptr;
    m_sections = new QWidget;
    auto *sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(24);
    // Index 2 lies after the header and the notices and before the closing stretch, which keeps
    // the content at the top.
    m_column->insertWidget(2, m_sections);

    if (ids.isEmpty()) {
        auto *empty = new EmptyState(u"person.2"_symbol, tr("No accounts yet"),
                                     tr("Add a Claude Desktop or Claude Code account. Each one gets its own sign-in, "
                                        "history and settings."),
                                     tr("Add account"), [this] {
                                         if (m_actions.onAdd)
                                             m_actions.onAdd();
                                     });
        m_empty = empty;
        sections->addWidget(kelvoSurface(empty, 14, KelvoColor::surface(), 16));
        return;
    }
    // The order of this table is the order of the sections. A profile whose provider is not listed
    // here gets no card.
    const struct
    {
        AIProvider provider;
        QString title;
        QString symbol;
    } groups[] = {{AIProvider::claudeDesktop, tr("Claude Desktop"), u"macwindow"_symbol},
                  {AIProvider::claudeCode, tr("Claude Code"), u"terminal"_symbol}};
    for (const auto &group : groups) {
        QList<Profile> members;
        for (const Profile &profile : m_manager->profiles()) {
            if (profile.provider == group.provider)
                members.append(profile);
        }
        // Skipping the group here also keeps its title out of m_grids, and so out of
        // sectionTitles.
        if (members.isEmpty())
            continue;
        auto *section = new QWidget(m_sections);
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *label = new QHBoxLayout;
        label->setSpacing(6);
        label->addWidget(new SymbolView(group.symbol, 11, SymbolImage::Weight::Medium, KelvoColor::textTertiary(),
                                        section));
        auto *title = new KelvoLabel(group.title, KelvoFont::metadata(), KelvoColor::textTertiary(), section);
        title->setUppercase(true, 0.5);
        label->addWidget(title);
        label->addStretch(1);
        column->addLayout(label);
        auto *grid = new AdaptiveCardGrid(kLeastCardWidth, kCardSpacing, section);
        for (const Profile &profile : members) {
            AIAccountCard::Actions actions;
            // Captures the id rather than the profile, because cards outlive edits and a stored
            // copy would go stale.
            actions.onSelect = [this, id = profile.id] { forProfile(id, m_actions.onSelect); };
            actions.onEdit = [this, id = profile.id] { forProfile(id, m_actions.onEdit); };
            actions.onDelete = [this, id = profile.id] { forProfile(id, m_actions.onDelete); };
            grid->addCard(new AIAccountCard(m_manager, profile, actions));
        }
        column->addWidget(grid);
        sections->addWidget(section);
        m_grids.append({group.title, grid});
    }
}

// Does nothing when the account no longer exists or the page set no action, so a late click on an
// outdated card has no effect.
void AccountsListView::forProfile(const QUuid &id, const std::function<void(const Profile &)> &action) const
{
    // The account as it is now, after any edit since the card was built.
    if (const auto profile = m_manager->profile(id); profile && action)
        action(*profile);
}
