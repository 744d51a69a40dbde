#pragma once

#include "Accounts/Profile.h"

#include <QScrollArea>

#include <functional>

class AccountActions;
class AccountMenu;
class AccountStatusView;
class AdaptiveCardGrid;
class Badge;
class KelvoButton;
class KelvoLabel;
class ProfileIcon;
class ProfileManager;
class QVBoxLayout;
class StandaloneAppSection;
class StatusIndicator;
class Toast;

// Everything known about one account: header, actions, the last failure, and the cards
// Connection, Usage, Isolation, Activity and (Claude Desktop only) Standalone app, in one
// column below 656 of content width and two above. Starts a sign-in check of the account
// when built; the page builds a new one for each account it shows.
class AccountDetailView : public QScrollArea
{
    Q_OBJECT
public:
    AccountDetailView(ProfileManager *manager, const Profile &profile, std::function<void()> onEdit,
                      std::function<void()> onDelete, QWidget *parent = nullptr);

    const Profile &profile() const { return m_profile; }

    static QString usageText(AIProvider provider);
    static QString isolationText(AIProvider provider);

    // For the tests: what the view shows.
    StatusIndicator *statusIndicator() const;
    Toast *failureToast() const { return m_failure; }
    AdaptiveCardGrid *cardGrid() const { return m_grid; }
    QStringList cardTitles() const { return m_cardTitles; }
    // The value label of a row, by its label text; null when the row is not there or hidden.
    KelvoLabel *rowValue(const QString &label) const;
    AccountActions *actions() const { return m_actions; }
    KelvoButton *editButton() const { return m_edit; }
    AccountMenu *menu() const { return m_menu; }
    StandaloneAppSection *standaloneSection() const { return m_standalone; }

private:
    QWidget *buildHeader();
    QWidget *card(const QString &title, const QString &symbol, QWidget *content);
    QWidget *connectionCard();
    QWidget *isolationCard();
    QWidget *activityCard();
    KelvoLabel *addRow(QVBoxLayout *rows, const QString &label);
    // A column of rows 8 apart filling the content.
    static QVBoxLayout *column(QWidget *content);

    void refreshProfile();
    void refreshState();
    void refreshFailure();

    ProfileManager *m_manager;
    Profile m_profile;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;

    QVBoxLayout *m_column = nullptr;
    ProfileIcon *m_icon = nullptr;
    KelvoLabel *m_name = nullptr;
    AccountStatusView *m_status = nullptr;
    KelvoButton *m_edit = nullptr;
    AccountMenu *m_menu = nullptr;
    AccountActions *m_actions = nullptr;
    Toast *m_failure = nullptr;
    AdaptiveCardGrid *m_grid = nullptr;
    StandaloneAppSection *m_standalone = nullptr;
    QStringList m_cardTitles;
    QMap<QString, QWidget *> m_rows;
    QMap<QString, KelvoLabel *> m_values;
};
