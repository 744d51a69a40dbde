#pragma once

#include "Shell/Model/AppDestination.h"
#include "Shell/Model/AppEnvironment.h"
#include "Shell/Views/CommandPalette.h"
#include "Shell/Views/PaletteCommands.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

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
// everything; a change of page closes it. The keyboard follows the page: after a change of
// page, or a command run from the palette, the focus goes to the page's first control (the
// page that held it may be gone); a page chosen with its row in the sidebar leaves the focus on
// that row, and a palette closed without a command gives the focus back to where it was. A
// control with the focus that the page itself hides or deletes (a view swapped for another),
// or a crumb of the top bar that goes with the place it led away from, hands it to the page's
// first control too, unless the page has put it somewhere itself meanwhile.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    // buildContext makes a project's context for the palette's copy commands; by default the
    // one the memory server serves.
    explicit AppShell(const AppEnvironment &environment,
                      PaletteCommands::ContextBuilder buildContext = {}, QWidget *parent = nullptr);
    ~AppShell() override;

    AppSidebar *sidebar() const { return m_sidebar; }
    AppTopbar *topbar() const { return m_topbar; }
    // The page shown now.
    QWidget *page() const { return m_page; }
    // The open command palette, or null.
    CommandPalette *palette() const { return m_palette; }
    // The notice shown under the page, or null.
    Toast *notice() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDestination();
    QWidget *pageFor(AppDestination destination);
    void putAway(QWidget *page);
    void showPalette(bool open);
    void showNotice(const ShellNotification &notice);
    // Where the focus goes once the change in hand is done (the page may still react to it).
    enum class Landing { none, ifLost, unlessOnItsSidebarRow, always };
    void landFocus(Landing landing);
    void focusPage();
    void followFocus(QWidget *old, QWidget *now);
    void keepHidingFocus(QWidget *hiding);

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
    // Where the focus was when the palette opened, and whether a command was chosen in it.
    QPointer<QWidget> m_focusBeforePalette;
    bool m_paletteRan = false;
    Landing m_landing = Landing::none;
    // The control with the keyboard when the landing was asked for: one of the page's controls
    // with it by the time the landing comes, other than this one, is where the page put it.
    QPointer<QWidget> m_focusAtLandingAsked;
    // Where Qt put the focus it took from the page; the page's control that had it last
    // (null once deleted), unless the keyboard left the page for the rest of the window.
    QPointer<QWidget> m_handedTo;
    // The control with the keyboard is hiding: it keeps it until the page's first control takes it.
    bool m_keepingFocus = false;
    std::optional<QPointer<QWidget>> m_pageFocus;
    QMetaObject::Connection m_focusWatch;
};
