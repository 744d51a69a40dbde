#pragma once

#include "Accounts/AIProvider.h"
#include "Accounts/Profile.h"
#include "ClaudeCode/ClaudeCodeStatus.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class ProfileManager;
class QObject;

// What an account's Claude client is doing (the primary state, its tone, whether an
// instance is live) and whether the account is signed in (an optional connection line).
// A plain value, computed afresh whenever a view draws; nothing stores it.
struct AccountState
{
    Q_DECLARE_TR_FUNCTIONS(AccountState)

public:
    // What the state is computed from: the profile manager's entries for one account.
    struct Inputs
    {
        AIProvider provider = AIProvider::claudeDesktop;
        bool running = false;
        bool busy = false;
        // No value: the Claude Desktop sign-in was never checked.
        std::optional<bool> desktopSignedIn;
        // No value: no Claude Code status is known.
        std::optional<ClaudeCodeStatus> codeStatus;
        bool checking = false;
    };

    QString primary;
    KelvoTone tone = KelvoTone::neutral;
    bool isLive = false;
    std::optional<QString> connection;
    KelvoTone connectionTone = KelvoTone::neutral;

    static AccountState from(const Inputs &inputs);
    // The state of the account from the manager's current fields.
    AccountState(const Profile &profile, const ProfileManager &manager);
    static Inputs inputs(const Profile &profile, const ProfileManager &manager);

    // A subscription type as shown: every word capitalised ("max" → "Max").
    static QString planName(const QString &subscriptionType);

    // Calls `changed` (with `context` as receiver) whenever a manager field the state
    // reads changes.
    static void watch(const ProfileManager *manager, const QObject *context, const std::function<void()> &changed);

    friend bool operator==(const AccountState &, const AccountState &) = default;

private:
    AccountState() = default;
    static AccountState desktop(const Inputs &inputs);
    static AccountState code(const Inputs &inputs);
};
