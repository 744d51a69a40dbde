/*
 * Turns the profile manager's entries for one account into the texts and tones a view shows.
 * inputs() gathers the entries into a plain value, and from() picks desktop() or code() by
 * provider; these two read nothing but that value, so the rules can be run without a manager.
 * watch() is the other half: it reports the changes after which a state has to be computed again.
 */
#include "AccountState/AccountState.h"

#include "Accounts/ProfileManager.h"

#include <QObject>

AccountState::AccountState(const Profile &profile, const ProfileManager &manager)
    : AccountState(from(inputs(profile, manager)))
{
}

// An account missing from the sign-in or status map leaves its optional empty, which keeps "not
// known" apart from "not signed in".
AccountState::Inputs AccountState::inputs(const Profile &profile, const ProfileManager &manager)
{
    Inputs inputs;
    inputs.provider = profile.provider;
    inputs.running = manager.running().contains(profile.id);
    inputs.busy = manager.busy().contains(profile.id);
    if (const auto found = manager.desktopSignedIn().constFind(profile.id); found != manager.desktopSignedIn().constEnd())
        inputs.desktopSignedIn = *found;
    if (const auto found = manager.codeStatus().constFind(profile.id); found != manager.codeStatus().constEnd())
        inputs.codeStatus = *found;
    inputs.checking = manager.checkingConnection().contains(profile.id);
    return inputs;
}

AccountState AccountState::from(const Inputs &inputs)
{
    return inputs.provider == AIProvider::claudeCode ? code(inputs) : desktop(inputs);
}

// Busy is tested before running, so an account that is both reads "Working…" while isLive stays
// true.
AccountState AccountState::desktop(const Inputs &inputs)
{
    AccountState state;
    state.isLive = inputs.running;
    if (inputs.busy) {
        state.primary = tr("Working…");
        state.tone = KelvoTone::warning;
    } else if (inputs.running) {
        state.primary = tr("Running");
        state.tone = KelvoTone::success;
    } else {
        state.primary = tr("Closed");
        state.tone = KelvoTone::neutral;
    }
    // Without a completed check there is no connection line at all, rather than a guess.
    if (inputs.desktopSignedIn) {
        state.connection = *inputs.desktopSignedIn ? tr("Signed in") : tr("Not signed in");
        state.connectionTone = *inputs.desktopSignedIn ? KelvoTone::neutral : KelvoTone::warning;
    }
    return state;
}

// Here the sign-in is the primary state. The running and busy inputs are not read, and isLive
// keeps its default of false.
AccountState AccountState::code(const Inputs &inputs)
{
    AccountState state;
    const auto &status = inputs.codeStatus;
    // An earlier answer keeps deciding while a new check runs.
    if (inputs.checking && !status) {
        state.primary = tr("Checking…");
        state.tone = KelvoTone::neutral;
    } else if (status && status->loggedIn) {
        state.primary = tr("Signed in");
        state.tone = KelvoTone::success;
    } else if (!status) {
        state.primary = tr("Status unavailable");
        state.tone = KelvoTone::neutral;
    } else {
        state.primary = tr("Not signed in");
        state.tone = KelvoTone::warning;
    }
    // The line depends on the email alone: a plan without an email is not shown, and an email
    // without a plan stands by itself.
    if (status && status->email) {
        QString line = *status->email;
        if (status->subscriptionType)
            line += QStringLiteral(" · ") + planName(*status->subscriptionType);
        state.connection = line;
    }
    return state;
}

// Lowercases everything, then raises the first character after each space. "MAX 20x" becomes "Max
// 20x": the digit counts as the start of its word, so the x stays small. Other separators, such as
// an underscore, do not start a new word.
QString AccountState::planName(const QString &subscriptionType)
{
    QString name = subscriptionType.toLower();
    bool wordStart = true;
    for (QChar &c : name) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return name;
}

// One connection for each manager field that inputs() reads; a field added there needs its signal
// here, or views keep showing the old state. The connections end when the context is destroyed. A
// second call with the same arguments adds a second set, and `changed` then runs twice.
void AccountState::watch(const ProfileManager *manager, const QObject *context, const std::function<void()> &changed)
{
    QObject::connect(manager, &ProfileManager::runningChanged, context, changed);
    QObject::connect(manager, &ProfileManager::busyChanged, context, changed);
    QObject::connect(manager, &ProfileManager::desktopSignedInChanged, context, changed);
    QObject::connect(manager, &ProfileManager::codeStatusChanged, context, changed);
    QObject::connect(manager, &ProfileManager::checkingConnectionChanged, context, changed);
}
