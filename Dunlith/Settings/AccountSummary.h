#pragma once

class ProfileManager;

// How many accounts drive each Claude client, and how many have their Claude Desktop open.
struct AccountSummary
{
    int desktop = 0;
    int code = 0;
    int open = 0;

    static AccountSummary of(const ProfileManager &manager);
    bool operator==(const AccountSummary &) const = default;
};
