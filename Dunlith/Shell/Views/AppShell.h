#pragma once

#include "Shell/Model/AppDestination.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Views/CommandPalette.h"
#include "Shell/Views/PaletteCommands.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AppSidebar;
class AppTopbar;
class Toast;
class ToastBand;
struct ShellNotification;

class QVBoxLayout;

// The main window's content: the sidebar, and beside it the top bar above the page of the
// navigation model's destination (an empty page for a destination without a registered
// page). A page is built afresh each time its destination is shown, unless the registry
// keeps it for the whole run, and fades in. A notice the navigation model passes on takes a
// band under the page until closed or the page changes. While the palette is open it lies over
// everything.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    // buildContext makes a project's context for the palette's copy commands; by default the
    // one the memory server serves.
    explicit AppShell(const AppEnvironment &environment,
                      PaletteCommands::ContextBuilder buildContext = {}, QWidget *parent = nullptr);

    AppSidebar *sidebar() const { return m_sidebar; }
    AppTopbar *topbar() const { return m_topbar; }
    // The page shown now.
    QWidget *page() const { return m_page; }
    // The open command palette, or null.
    CommandPalette *palette() const { return m_palette; }
    // The notice shown under the page, or null.
    Toast *notice() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDestination();
    QWidget *pageFor(AppDestination destination);
    void putAway(QWidget *page);
    void showPalette(bool open);
    void showNotice(const ShellNotification &notice);

    const AppEnvironment m_environment;
    AppSidebar *m_sidebar;
    AppTopbar *m_topbar;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_page;
    // Pages kept for the whole run, shown or hidden.
    QHash<AppDestination, QPointer<QWidget>> m_kept;
    const PaletteCommands::ContextBuilder m_buildContext;
    QPointer<CommandPalette> m_palette;
    ToastBand *m_notices = nullptr;
};
