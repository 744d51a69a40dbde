#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Views/NotificationsPanel.h"
#include "Shell/Model/ShellNotification.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class IconButton;

class QHBoxLayout;
class SearchPill;

// The bar above the page: where the user is (the page title, or the page and the selected
// account or open project as a breadcrumb), the search pill that opens the command palette
// and the bell with the notifications panel.
class AppTopbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 52;

    explicit AppTopbar(const AppEnvironment &environment, QWidget *parent = nullptr);

    // The page title, then the selected account's or open project's name when there is one.
    QStringList crumbs() const;
    QList<ShellNotification> notifications() const;

    SearchPill *searchPill() const { return m_pill; }
    IconButton *bell() const { return m_bell; }
    // The open notifications panel, or null.
    NotificationsPanel *notificationsPanel() const { return m_panel; }
    bool isShowingNotifications() const { return m_panel; }
    void setShowingNotifications(bool showing);

signals:
    // The crumb the keyboard was on went with the place it led away from (the user pressed it,
    // or the page's shortcut): the keyboard is on nothing until the page takes it.
    void locationTookKeyboard();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refreshLocation();
    void refreshBell();

    const AppEnvironment m_environment;
    QHBoxLayout *m_layout;
    QWidget *m_location = nullptr;
    QStringList m_shownCrumbs;
    SearchPill *m_pill;
    IconButton *m_bell;
    QPointer<NotificationsPanel> m_panel;
};
