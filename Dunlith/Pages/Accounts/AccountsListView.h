#pragma once

#include "Accounts/Profile.h"

#include <QScrollArea>

#include <functional>

class AIAccountCard;
class AccountNotices;
class AdaptiveCardGrid;
class KelvoLabel;
class ProfileManager;
class QVBoxLayout;

// The accounts grouped by client (Claude Desktop, then Claude Code; a client without
// accounts has no section), under the title, the summary, "Add account" and the notices;
// an empty state when there are no accounts. The cards are built again only when the
// ordered list of accounts changes.
class AccountsListView : public QScrollArea
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onAdd;
        std::function<void(const Profile &)> onSelect;
        std::function<void(const Profile &)> onEdit;
        std::function<void(const Profile &)> onDelete;
    };

    AccountsListView(ProfileManager *manager, Actions actions, QWidget *parent = nullptr);

    // "2 accounts · 1 running".
    static QString summary(qsizetype accounts, qsizetype running);
    KelvoLabel *summaryLabel() const { return m_summary; }
    AccountNotices *notices() const { return m_notices; }
    // The client sections shown, in order ("Claude Desktop", "Claude Code").
    QStringList sectionTitles() const;
    QList<AIAccountCard *> cards() const;
    // Null unless the list is empty.
    QWidget *emptyState() const { return m_empty; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    void rebuildSections();
    void refreshSummary();
    void forProfile(const QUuid &id, const std::function<void(const Profile &)> &action) const;

    ProfileManager *m_manager;
    Actions m_actions;
    QVBoxLayout *m_column;
    KelvoLabel *m_summary = nullptr;
    AccountNotices *m_notices = nullptr;
    QWidget *m_sections = nullptr;
    QWidget *m_empty = nullptr;
    QList<QUuid> m_shownIds;
    QList<QPair<QString, AdaptiveCardGrid *>> m_grids;
};
