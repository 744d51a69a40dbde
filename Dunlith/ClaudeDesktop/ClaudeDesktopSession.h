#pragma once

#include <QString>

#include <optional>

// Whether a Claude Desktop data folder holds a signed-in web session.
class ClaudeDesktopSession
{
public:
    ClaudeDesktopSession() = delete;

    // The domain whose "sessionKey" cookie means signed in (sub-domains count too).
    static constexpr const char *webDomain = "claude.ai";

    // Looks for the session cookie in the folder's "Cookies" database, opened read-only
    // and immutable so that a running instance is neither waited for nor disturbed.
    // False without a "Cookies" file; nothing when the database cannot be read.
    static std::optional<bool> isSignedIn(const QString &userDataDirectory);
};
