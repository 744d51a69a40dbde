#pragma once

#include "Accounts/Profile.h"

#include <QString>

#include <optional>

// What the account editor works on: an existing account, or a new one. The id keys the
// editor sheet, so another target replaces the editor with a fresh one.
class EditorTarget
{
public:
    static EditorTarget newAccount() { return EditorTarget(std::nullopt); }
    static EditorTarget edit(Profile profile) { return EditorTarget(std::move(profile)); }

    bool isNew() const { return !m_profile; }
    // The account being edited; none for a new one.
    const std::optional<Profile> &profile() const { return m_profile; }
    // "new", or the account's id in its upper-case UUID form.
    QString id() const;

    friend bool operator==(const EditorTarget &, const EditorTarget &) = default;

private:
    explicit EditorTarget(std::optional<Profile> profile) : m_profile(std::move(profile)) {}

    std::optional<Profile> m_profile;
};
