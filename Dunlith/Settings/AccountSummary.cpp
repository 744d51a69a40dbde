/*
 * Counts in one pass: a profile adds to desktop or code, and also to open when its id is among the
 * running ones.
 */
#include "Settings/AccountSummary.h"

#include "Accounts/ProfileManager.h"

AccountSummary AccountSummary::of(const ProfileManager &manager)
{
    AccountSummary summary;
    for (const Profile &profile : manager.profiles()) {
        if (profile.provider == AIProvider::claudeDesktop)
            ++summary.desktop;
        else
            ++summary.code;
        if (manager.running().contains(profile.id))
            ++summary.open;
    }
    return summary;
}
