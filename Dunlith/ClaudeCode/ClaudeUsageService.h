#pragma once

#include "ClaudeCode/ClaudeUsage.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Reads a Claude Code account's usage limits from the OAuth usage endpoint with the
// access token Claude Code keeps in the account's .credentials.json. It never refreshes,
// writes, logs or shows the token. Use it on the thread it lives on (the main thread).
class ClaudeUsageService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::milliseconds timeLimit = std::chrono::seconds(15);
    static QUrl defaultBaseAddress();

    // The request goes to `baseAddress` followed by the path /api/oauth/usage.
    explicit ClaudeUsageService(QUrl baseAddress = defaultBaseAddress(), Clock clock = {},
                                QObject *parent = nullptr);

    // The account's current limits. The configuration folder is the account's; nothing
    // means the default account. The future fails with ClaudeUsageError.
    QFuture<ClaudeUsage> fetch(const std::optional<QString> &configDirectory);

    // The account's access token, read from its credentials file. Throws ClaudeUsageError:
    // signedOut when there is no usable file, expired when the token's expiry has passed.
    static QString accessToken(const std::optional<QString> &configDirectory, const QDateTime &now);
    // <folder>/.credentials.json, or ~/.claude/.credentials.json for the default account.
    static QString credentialsFile(const std::optional<QString> &configDirectory);
    // The name under which Claude Code files an account's credentials in a system
    // keyring: "Claude Code-credentials", followed for an account folder by "-" and the
    // first 8 hex digits of the SHA-256 of the folder's path in composed (NFC) form.
    static QString keychainService(const std::optional<QString> &configDirectory);

private:
    QUrl m_baseAddress;
    Clock m_clock;
    QNetworkAccessManager *m_network;
};
