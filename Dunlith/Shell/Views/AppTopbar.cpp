/*
 * Draws the bar above the page: the place the user is at on the left, the search pill and the
 * notifications bell on the right. Signals of the shell model and the profile manager lead to
 * refreshLocation() and refreshBell(), which work out what to show from the current state again,
 * so it does not matter in which order the signals come. A set m_panel means that the bell's panel
 * is open, and the bell's click goes by it.
 */
#include "Shell/Views/AppTopbar.h"

#include "DesignSystem/Components/Breadcrumb.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "Shell/Views/NotificationsPanel.h"
#include "Accounts/ProfileManager.h"
#include "Shell/Views/SearchPill.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QHBoxLayout>
#include <QPainter>

AppTopbar::AppTopbar(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_layout(new QHBoxLayout(this))
    , m_pill(new SearchPill(this))
    , m_bell(new IconButton(u"bell"_symbol, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Notifications")),
                            {}, this))
{
    setFixedHeight(barHeight);
    KelvoPainting::followAppearance(this);
    m_layout->setContentsMargins(24, 0, 24, 0);
    m_layout->setSpacing(12);
    // The location is not here yet: refreshLocation() puts it at index 0, before this stretch,
    // which pushes pill and bell to the right.
    m_layout->addStretch(1);
    m_layout->addWidget(m_pill);
    m_layout->addWidget(m_bell);

    ShellModel *shell = m_environment.shell;
    connect(m_pill, &SearchPill::clicked, shell, [shell] { shell->setPaletteOpen(true); });
    connect(m_bell, &IconButton::clicked, this, [this] { setShowingNotifications(!m_panel); });

    for (auto signal : {&ShellModel::selectedProfileIDChanged, &ShellModel::selectedProjectIDChanged,
                        &ShellModel::selectedProjectNameChanged})
        connect(shell, signal, this, &AppTopbar::refreshLocation);
    connect(shell, &ShellModel::destinationChanged, this, &AppTopbar::refreshLocation);
    connect(shell, &ShellModel::noticesChanged, this, &AppTopbar::refreshBell);
    if (ProfileManager *manager = m_environment.manager) {
        connect(manager, &ProfileManager::profilesChanged, this, [this] {
            refreshLocation();
            refreshBell();
        });
        for (auto signal : {&ProfileManager::errorsChanged, &ProfileManager::globalErrorChanged,
                            &ProfileManager::claudeUpdateNoticeChanged})
            connect(manager, signal, this, &AppTopbar::refreshBell);
    }
    refreshLocation();
    refreshBell();
}

// The page's title comes first whatever is selected, so the list is never empty; a selected
// profile or project adds a second entry. An id that no profile has leaves the title alone, and a
// project needs both its id and its name.
QStringList AppTopbar::crumbs() const
{
    const ShellModel &shell = *m_environment.shell;
    QStringList list {title(shell.destination())};
    if (shell.destination() == AppDestination::aiAccounts && shell.selectedProfileID()
        && m_environment.manager) {
        for (const Profile &profile : m_environment.manager->profiles()) {
            if (profile.id == *shell.selectedProfileID()) {
                list.append(profile.name);
                break;
            }
        }
    }
    if (shell.destination() == AppDestination::projects && shell.selectedProjectID()
        && shell.selectedProjectName())
        list.append(*shell.selectedProjectName());
    return list;
}

QList<ShellNotification> AppTopbar::notifications() const
{
    QList<ShellNotification> list;
    if (m_environment.manager)
        list = ShellModel::notifications(*m_environment.manager);
    return list + m_environment.shell->notices();
}

void AppTopbar::refreshLocation()
{
    const QStringList items = crumbs();
    // A signal that leaves the crumbs as they are keeps the widget, and with it the keyboard. On
    // the first call there is no widget yet, so one is made.
    if (m_location && items == m_shownCrumbs)
        return;
    m_shownCrumbs = items;
    // Asked before the delete, which takes the focus away. The window's own focus widget counts
    // even while another window is active.
    const bool hadKeyboard = m_location && m_location->isAncestorOf(window()->focusWidget());
    delete m_location;
    if (items.size() < 2) {
        m_location = new KelvoLabel(items.front(), KelvoFont::h3(), KelvoColor::textPrimary(), this);
        // A page's title is short: it keeps its width and the search pill gives way.
        m_location->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    } else {
        auto *breadcrumb = new Breadcrumb(items, this);
        ShellModel *shell = m_environment.shell;
        connect(breadcrumb, &Breadcrumb::crumbSelected, shell, [shell](int index) {
            // Index 0 is the page itself. With both ids cleared, crumbs() gives the title alone; a
            // press on the last crumb, the place already shown, does nothing.
            if (index != 0)
                return;
            shell->setSelectedProfileID(std::nullopt);
            shell->setSelectedProjectID(std::nullopt);
        });
        m_location = breadcrumb;
    }
    m_location->setObjectName(QStringLiteral("location"));
    m_layout->insertWidget(0, m_location);
    // Comes last, with the new location already in the layout: the shell answers by handing the
    // keyboard to the page.
    if (hadKeyboard)
        emit locationTookKeyboard();
}

void AppTopbar::refreshBell()
{
    m_bell->setSymbol(notifications().isEmpty() ? u"bell"_symbol : u"bell.badge"_symbol);
}

void AppTopbar::setShowingNotifications(bool showing)
{
    if (showing == bool(m_panel))
        return;
    if (!showing) {
        // m_panel is reset by the closed handler below, so a panel closed in another way leaves
        // the same state.
        m_panel->close();
        return;
    }
    // Read once for both the symbol and the panel, so the bell agrees with the list that opens.
    const QList<ShellNotification> items = notifications();
    m_bell->setSymbol(items.isEmpty() ? u"bell"_symbol : u"bell.badge"_symbol);
    // Under the bell, over the window; it takes the keyboard and gives it back to the bell.
    m_panel = new NotificationsPanel(items, m_bell);
    connect(m_panel, &NotificationsPanel::closed, this, [this] {
        m_panel = nullptr;
        m_bell->setActive(false);
    });
    m_bell->setActive(true);
    m_panel->show();
}

void AppTopbar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Whether Claude Desktop is installed is not observed; look again when the bar shows.
    refreshBell();
}

void AppTopbar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(QRect(0, barHeight - 1, width(), 1), KelvoColor::borderSecondary().color());
}
