/*
 * Turns the manager's state for one account into a popup menu and carries out the chosen command.
 * A click reaches popUp, where buildMenu takes a snapshot through inputs, maps it to rows through
 * entries and connects each row to run. Since the menu is built at every opening, a manager change
 * needs only refreshState, which holds the button while the account is busy. Edit and delete go to
 * callbacks, the other commands to the manager or the data folder.
 */
#include "Pages/Accounts/AccountMenu.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/AccountDataFolder.h"
#include "Platform/QueuedResult.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon symbolIcon(const QString &symbol, const QColor &color)
{
    constexpr int side = 16;
    constexpr qreal scale = 2;
    // The pixmap has 32 by 32 device pixels for a 16 by 16 icon. With the ratio set to 2 before
    // painting starts, the painter works in the 16-unit coordinates and the symbol stays sharp on
    // dense screens.
    QPixmap pixmap(int(side * scale), int(side * scale));
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap holds undefined pixels, so it is cleared before the symbol is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolImage::paint(painter, QRectF(0, 0, side, side), symbol, 12, color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

AccountMenu::AccountMenu(ProfileManager *manager, const Profile &profile, std::function<void()> onEdit,
                         std::function<void()> onDelete, QWidget *parent)
    : QAbstractButton(parent)
    , m_manager(manager)
    , m_profile(profile)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
{
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("More actions"));
    connect(this, &QAbstractButton::clicked, this, &AccountMenu::popUp);
    connect(manager, &ProfileManager::busyChanged, this, &AccountMenu::refreshState);
    KelvoPainting::followAppearance(this);
    // The signal tells only of later changes; an account already busy has to be picked up here.
    refreshState();
}

// The name is part of the accessible name, so a new copy of the account needs a refresh. Menu rows
// read m_profile when opened.
void AccountMenu::setProfile(const Profile &profile)
{
    m_profile = profile;
    refreshState();
}

void AccountMenu::refreshState()
{
    ButtonHold::setAvailable(this, !m_manager->busy().contains(m_profile.id));
    setAccessibleName(tr("More actions for %1").arg(m_profile.name));
}

AccountMenu::Inputs AccountMenu::inputs(const Profile &profile, const ProfileManager &manager)
{
    Inputs inputs;
    inputs.provider = profile.provider;
    inputs.running = manager.running().contains(profile.id);
    // An account with no status entry gets a default-built status here, so the lookup itself needs
    // no check.
    inputs.signedIn = manager.codeStatus().value(profile.id).loggedIn;
    inputs.hasLauncher = manager.generatedApps().contains(profile.id);
    return inputs;
}

// Depends on the inputs alone. For example, a stopped Claude Desktop account without a launcher
// gives Edit, a disabled Restart, a separator, Create standalone app, a separator, Show data and
// an enabled Delete.
QList<std::optional<AccountMenu::Entry>> AccountMenu::entries(const Inputs &in)
{
    QList<std::optional<Entry>> list;
    list.append(Entry {.item = Item::edit, .text = tr("Edit…"), .symbol = u"pencil"_symbol});
    if (in.provider == AIProvider::claudeDesktop) {
        list.append(Entry {.item = Item::restart, .text = tr("Restart"), .symbol = u"arrow.clockwise"_symbol,
                           .enabled = in.running});
        list.append(std::nullopt);
        if (in.hasLauncher) {
            list.append(
                Entry {.item = Item::showApp, .text = tr("Show standalone app"), .symbol = u"app.badge"_symbol});
            list.append(Entry {.item = Item::rebuildApp, .text = tr("Rebuild standalone app"),
                               .symbol = u"arrow.triangle.2.circlepath"_symbol});
        } else {
            list.append(Entry {.item = Item::createApp, .text = tr("Create standalone app"),
                               .symbol = u"app.badge.fill"_symbol});
        }
    } else {
        list.append(Entry {.item = Item::signIn, .text = tr("Sign in…"), .symbol = u"person.badge.key"_symbol});
        list.append(Entry {.item = Item::signOut, .text = tr("Sign out"),
                           .symbol = u"rectangle.portrait.and.arrow.right"_symbol, .enabled = in.signedIn});
    }
    list.append(std::nullopt);
    list.append(Entry {.item = Item::showData, .text = tr("Show data in Files"), .symbol = u"folder"_symbol});
    // An account that is running can't be deleted from here; it has to be stopped first.
    list.append(
        Entry {.item = Item::remove, .text = tr("Delete…"), .symbol = u"trash"_symbol, .enabled = !in.running});
    return list;
}

QMenu *AccountMenu::buildMenu()
{
    auto *menu = new QMenu(this);
    for (const auto &entry : entries(inputs(m_profile, *m_manager))) {
        if (!entry) {
            menu->addSeparator();
            continue;
        }
        const bool destructive = entry->item == Item::remove;
        QAction *action = menu->addAction(
            symbolIcon(entry->symbol, destructive ? KelvoColor::error().color() : KelvoColor::textPrimary().color()),
            entry->text);
        action->setEnabled(entry->enabled);
        // The item's number lets an action be found by its command instead of its translated text.
        action->setData(int(entry->item));
        // The item is captured by value because the list of entries is gone by the time a row is
        // chosen.
        connect(action, &QAction::triggered, this, [this, item = entry->item] { run(item); });
    }
    return menu;
}

void AccountMenu::popUp()
{
    if (ButtonHold::isHeld(this))
        return;
    QMenu *menu = buildMenu();
    // Every opening makes a new menu with this button as parent, so without this they would pile
    // up until the button goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Opens with its corner at the button's lower left and returns at once, without waiting for a
    // choice.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void AccountMenu::run(Item item)
{
    // The chained steps hold the manager and a copy of the account, not this button: they
    // finish even when the card goes away in between.
    ProfileManager *manager = m_manager;
    const Profile profile = m_profile;
    switch (item) {
    case Item::edit:
        // Calling an empty std::function throws, hence the check here and for delete.
        if (m_onEdit)
            m_onEdit();
        break;
    case Item::restart:
        // Opening is left to the continuation of stop, so that the start does not overlap the
        // shutdown it depends on.
        handedTo(manager, manager->stop(profile)).then([manager, profile] { manager->open(profile); });
        break;
    case Item::showApp:
        manager->revealApp(profile);
        break;
    case Item::rebuildApp:
        manager->createApp(profile);
        break;
    // Unlike a rebuild, a first creation also reveals the app.
    case Item::createApp:
        manager->createApp(profile);
        manager->revealApp(profile);
        break;
    case Item::signIn:
        manager->signIn(profile);
        break;
    case Item::signOut:
        manager->signOut(profile);
        break;
    case Item::showData:
        AccountDataFolder::reveal(manager->store(), profile.id);
        break;
    case Item::remove:
        if (m_onDelete)
            m_onDelete();
        break;
    }
}

void AccountMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity applies only to what is painted after it, so it has to come before the symbol.
    if (!isEnabled())
        painter.setOpacity(0.4);
    SymbolImage::paint(painter, QRectF(rect()), u"ellipsis"_symbol, 13, KelvoColor::textSecondary().color(),
                       SymbolImage::Weight::Medium);
    if (hasFocus())
        KelvoPainting::focusRing(painter, QRectF(rect()), 6);
}
