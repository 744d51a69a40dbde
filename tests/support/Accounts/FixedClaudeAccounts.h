#pragma once

#include "Accounts/ClaudeAccountsModel.h"

#include <QDateTime>
#include <QFuture>

// Claude Code accounts answered without the `claude` tool or the network: a configuration
// folder of an account's own is signed in to a Max plan, the default account is not; every
// signed-in account has used 42% of its session (resetting in an hour) and 80% of its week.
inline ClaudeAccountsModel::Services fixedClaudeAccountServices()
{
    ClaudeAccountsModel::Services services;
    services.readStatus = [](const std::optional<QString> &folder) {
        ClaudeCodeStatus status;
        status.loggedIn = folder.has_value() && folder->contains(QStringLiteral("claude-code"));
        status.email = QStringLiteral("work@example.com");
        status.subscriptionType = QStringLiteral("max");
        return QtFuture::makeReadyFuture(status);
    };
    services.fetchUsage = [](const std::optional<QString> &) {
        ClaudeUsage usage;
        usage.session = ClaudeUsage::Window {0.42, QDateTime::currentDateTimeUtc().addSecs(3600)};
        usage.week = ClaudeUsage::Window {0.8, QDateTime::currentDateTimeUtc().addDays(3)};
        return QtFuture::makeReadyFuture(usage);
    };
    return services;
}
