#pragma once

#include "AppEnvironment.h"

#include <QPointer>
#include <QWidget>

class AppSidebar;
class AppTopbar;
class QVBoxLayout;

// The main window's content: the sidebar, and beside it the top bar above the page of the
// navigation model's destination (an empty page for a destination without a registered
// page). A page is built afresh each time its destination is shown and fades in.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    explicit AppShell(const AppEnvironment &environment, QWidget *parent = nullptr);

    AppSidebar *sidebar() const { return m_sidebar; }
    AppTopbar *topbar() const { return m_topbar; }
    // The page shown now.
    QWidget *page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showDestination();

    const AppEnvironment m_environment;
    AppSidebar *m_sidebar;
    AppTopbar *m_topbar;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_page;
};
