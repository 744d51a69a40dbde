/*
 * Calls the display callback at once, then connects it to the hub's change signal before
 * refreshing, so a change signalled during the refresh reaches it.
 */
#include "Pages/Settings/ConnectionStates.h"

#include "Accounts/ProfileManager.h"
#include "MemoryHub/KelvoHub.h"

#include <QWidget>

void followConnectionStates(const AppEnvironment &environment, QWidget *view, const std::function<void()> &show)
{
    show();
    KelvoHub *kelvo = environment.kelvo;
    if (!kelvo)
        return;
    QObject::connect(kelvo, &KelvoHub::statesChanged, view, show);
    if (environment.manager)
        kelvo->refreshStates(*environment.manager);
}
