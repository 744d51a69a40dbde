#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What `claude auth status` prints about an account's sign-in. Other keys of the tool's
// answer are ignored.
struct ClaudeCodeStatus
{
    bool loggedIn = false;
    std::optional<QString> authMethod;
    std::optional<QString> email;
    std::optional<QString> orgName;
    std::optional<QString> subscriptionType;

    // Throws ClaudeCodeCLIError (decodeFailed) when the text is not such an object.
    static ClaudeCodeStatus decode(const QByteArray &json);
    static ClaudeCodeStatus fromJson(const QJsonObject &object);
    // "loggedIn" always; each optional field only when present.
    QJsonObject toJson() const;

    friend bool operator==(const ClaudeCodeStatus &, const ClaudeCodeStatus &) = default;
};
