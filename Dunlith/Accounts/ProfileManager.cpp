#include "Accounts/ProfileManager.h"

#include "Accounts/AccountLinkRelay.h"
#include "Accounts/SignInCheck.h"
#include "Platform/AssignIfChanged.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeProcessMonitor.h"
#include "Platform/FileReveal.h"
#include "Platform/Folders.h"
#include "Base/KelvoError.h"
#include "Platform/Trash.h"
#include "Platform/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

constexpr const char *lastSeenVersionKey = "lastSeenClaudeVersion";

} // namespace

ProfileManager::ProfileManager(ProfileStore store, std::unique_ptr<LauncherApps> generator, QSettings &preferences,
                               QObject *parent)
    : ProfileManager(std::move(store), std::move(generator), preferences, Timing(), parent)
{
}

ProfileManager::ProfileManager(ProfileStore store, std::unique_ptr<LauncherApps> generator, QSettings &preferences,
                               Timing timing, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_generator(std::move(generator)), m_timing(timing)
{
    m_folderWalks.setMaxThreadCount(1);
    try {
        m_profiles = m_store.load();
    } catch (const KelvoError &error) {
        // Set directly, without a signal: nothing can be connected to this object while it is
        // still being constructed. The account list stays empty.
        m_globalError = tr("Couldn't read profiles.json: ") + error.description();
        m_keepUnreadableFile = true;
    }

    m_relay = new AccountLinkRelay(QLatin1String(desktopEntryId), {m_timing.reclaimDelays, m_timing.linkReplyLimit},
                                   this);
    connect(m_relay, &AccountLinkRelay::failed, this, [this](const QString &text) { setGlobalError(text); });
    m_signIn = new SignInCheck(m_store, this);
    connect(m_signIn, &SignInCheck::desktopSignedInChanged, this, &ProfileManager::desktopSignedInChanged);
    connect(m_signIn, &SignInCheck::codeStatusChanged, this, &ProfileManager::codeStatusChanged);
    connect(m_signIn, &SignInCheck::lastCheckChanged, this, &ProfileManager::lastConnectionCheckChanged);
    connect(m_signIn, &SignInCheck::checkingChanged, this, &ProfileManager::checkingConnectionChanged);
    connect(m_signIn, &SignInCheck::failed, this, [this](const QUuid &id, const QString &text) { setError(id, text); });
    // A check that answered makes an earlier failed check's error out of date, and only that one.
    connect(m_signIn, &SignInCheck::answered, this, [this](const QUuid &id) {
        // The error is recognised by its opening words alone. Others, such as "Couldn't create the
        // app: …", stay until something else clears them; an account without an error gives an
        // empty text, which does not match.
        if (m_errors.value(id).startsWith(QLatin1String("Claude Code")))
            clearError(id);
    });

    m_monitor = new ClaudeProcessMonitor(m_timing.processPoll, {}, this);
    connect(m_monitor, &ClaudeProcessMonitor::launched, this,
            [this](const ClaudeInstance &instance) { claudeEvent(ClaudeEvent::launched, instance); });
    connect(m_monitor, &ClaudeProcessMonitor::changed, this, &ProfileManager::refresh);
    // An instance of ours that ended before any look saw it run changes nothing in the
    // process list, yet its entry must go.
    connect(m_monitor, &ClaudeProcessMonitor::polled, this, [this] {
        // Looks only at the entries already held, so a poll in which none of them has ended costs
        // no full refresh.
        if (std::any_of(m_running.cbegin(), m_running.cend(), [](const ClaudeInstance &i) { return i.isTerminated(); }))
            refresh();
    });

    // Has to come after the list is loaded and m_signIn is made, because refresh() uses both.
    refresh();
    m_generatedApps = m_generator ? m_generator->existingApps() : QMap<QUuid, QString>();
    detectClaudeUpdate(preferences);
    // Runs from the event loop, after the constructor has returned, so the owner can connect to
    // the signals before the checks begin. With `this` as context the call is dropped if the
    // manager is destroyed first.
    QTimer::singleShot(0, this, [this] { refreshConnections(); });
}

ProfileManager::~ProfileManager() = default;

void ProfileManager::dismissGlobalError() { setGlobalError(std::nullopt); }

void ProfileManager::dismissError(const QUuid &id) { clearError(id); }

std::optional<Profile> ProfileManager::profile(const QUuid &id) const
{
    for (const Profile &profile : m_profiles) {
        if (profile.id == id)
            return profile;
    }
    return std::nullopt;
}

void ProfileManager::dismissClaudeUpdateNotice()
{
    if (assignIfChanged(m_claudeUpdateNotice, std::optional<QString>()))
        emit claudeUpdateNoticeChanged();
}

const QMap<QUuid, bool> &ProfileManager::desktopSignedIn() const { return m_signIn->desktopSignedIn(); }

const QMap<QUuid, ClaudeCodeStatus> &ProfileManager::codeStatus() const { return m_signIn->codeStatus(); }

const QMap<QUuid, QDateTime> &ProfileManager::lastConnectionCheck() const { return m_signIn->lastCheck(); }

const QSet<QUuid> &ProfileManager::checkingConnection() const { return m_signIn->checking(); }

// An account counts as running when the key of its own data folder is among the keys of the
// running instances; instances on other folders are left out. The map is built anew and replaces
// the old one whole, which is how ended instances disappear.
void ProfileManager::refresh()
{
    m_signIn->readDesktopSessions(m_profiles);

    const QMap<QString, ClaudeInstance> instances = ClaudeApp::runningInstances();
    QMap<QUuid, ClaudeInstance> running;
    for (const Profile &profile : std::as_const(m_profiles)) {
        const auto found = instances.constFind(ClaudeApp::dataFolderKey(m_store.userDataFolder(profile.id)));
        if (found != instances.constEnd())
            running.insert(profile.id, *found);
    }
    setRunning(running);
}

// Compares the installed version with the one stored at an earlier start. Stored "1.2" and
// installed "1.3" give a notice; so does going back from "1.3" to "1.2", since only the difference
// counts. With nothing stored yet, the version is just recorded. When no version can be found the
// stored one stays, ready for a later comparison.
void ProfileManager::detectClaudeUpdate(QSettings &preferences)
{
    if (!ClaudeApp::executable())
        return;
    const auto current = ClaudeApp::version();
    if (!current)
        return;
    const QString previous = preferences.value(QLatin1String(lastSeenVersionKey)).toString();
    if (!previous.isEmpty() && previous != *current) {
        m_claudeUpdateNotice = tr("Claude Desktop was updated from %1 to %2. Each account's isolation is "
                                  "checked again on its next launch.")
                                   .arg(previous, *current);
        emit claudeUpdateNoticeChanged();
    }
    // Stored as soon as the notice is set, so the same update is not announced again at the next
    // start.
    preferences.setValue(QLatin1String(lastSeenVersionKey), *current);
}

// Writes m_profiles as it stands, so the list must be set before this is called. A failed save
// becomes the global error and does not undo the change in memory; the next successful save writes
// it too.
void ProfileManager::persist()
{
    try {
        if (m_keepUnreadableFile) {
            // Keep what the unreadable file holds under another name; the new list takes
            // its place only once that has worked.
            UnreadableFile::setAside(m_store.profilesFile());
            // If setAside() throws, the flag stays set and save() is skipped, so the next
            // persist() tries to set the file aside again.
            m_keepUnreadableFile = false;
        }
        m_store.save(m_profiles);
    } catch (const KelvoError &error) {
        setGlobalError(tr("Couldn't save the accounts: ") + error.description());
    }
}

void ProfileManager::touch(const Profile &profile)
{
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles.at(i).id != profile.id)
            continue;
        // Changes only the date in the stored account, so an outdated `profile` cannot bring back
        // an old name or colour. The work is done on a copy because setProfiles() needs the old
        // list to compare with. An id that is no longer in the list changes nothing.
        QList<Profile> profiles = m_profiles;
        profiles[i].lastUsedAt = QDateTime::currentDateTimeUtc();
        setProfiles(profiles);
        persist();
        return;
    }
}

// The name is trimmed, so "  Work " is stored as "Work". Two accounts may share a name, since the
// new id tells them apart. The account is returned even when saving it failed; that failure shows
// in globalError().
std::optional<Profile> ProfileManager::add(const QString &name, AIProvider provider, ProfileColor color,
                                           const QString &symbol)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    Profile profile;
    profile.id = QUuid::createUuid();
    profile.name = trimmed;
    profile.provider = provider;
    profile.color = color;
    profile.symbol = symbol;
    profile.createdAt = QDateTime::currentDateTimeUtc();
    setProfiles(m_profiles + QList<Profile> {profile});
    persist();
    return profile;
}

// Takes over only the name, colour and symbol; provider, dates and id stay as stored. A blank name
// or an unknown id leaves everything unchanged.
void ProfileManager::update(const Profile &profile)
{
    const QString trimmed = profile.name.trimmed();
    if (trimmed.isEmpty())
        return;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles.at(i).id != profile.id)
            continue;
        QList<Profile> profiles = m_profiles;
        Profile &stored = profiles[i];
        stored.name = trimmed;
        stored.color = profile.color;
        stored.symbol = profile.symbol;
        setProfiles(profiles);
        persist();
        if (m_generatedApps.contains(profile.id))
            createApp(m_profiles.at(i));
        return;
    }
}

// The files go first and the list entry last. A failure to delete the credentials or to move the
// folder returns early with the account still listed, so its error has a place to show and the
// deletion can be tried again.
void ProfileManager::remove(const Profile &profile)
{
    const QUuid id = profile.id;
    // A starting instance has no entry in running() yet, but its folder is in use all the
    // same: it must not go to the Trash under it.
    if (m_running.contains(id) || m_busy.contains(id)) {
        setError(id, tr("Stop this account's Claude window before deleting it."));
        return;
    }
    const QString folder = m_store.profileFolder(id);
    if (QFileInfo::exists(folder)) {
        // The Trash keeps files readable for anyone who looks there: a live sign-in token
        // is deleted outright, not moved with the rest.
        const QString credentials = m_store.claudeCodeFolder(id) + QStringLiteral("/.credentials.json");
        // exists() follows a link and is false when the target is gone; isSymLink() catches such a
        // dangling link so that it is deleted as well.
        if (QFileInfo::exists(credentials) || QFileInfo(credentials).isSymLink()) {
            QFile file(credentials);
            if (!file.remove()) {
                setError(id, tr("Couldn't delete: ") + file.errorString());
                return;
            }
        }
        if (auto trashed = Trash::move(folder); !trashed) {
            setError(id, tr("Couldn't delete: ") + trashed.error().description());
            return;
        }
    }
    if (m_generator) {
        try {
            m_generator->remove(profile);
        } catch (const std::exception &) {
            // The account goes all the same; a launcher left behind finds no folder.
        }
    }
    reloadGeneratedApps();
    QList<Profile> profiles = m_profiles;
    profiles.removeIf([&id](const Profile &p) { return p.id == id; });
    setProfiles(profiles);
    // Drops an error left by an earlier attempt, which would otherwise stay under an id that no
    // account has any more.
    clearError(id);
    persist();
}

// With accounts A and B here and a file that lists B, C, C and D, this adds C and D and returns 2.
// B keeps its present values; those in the file are ignored.
int ProfileManager::restoreProfiles(const QString &path)
{
    const QList<Profile> decoded = ProfileStore::read(path);
    QSet<QUuid> known;
    for (const Profile &profile : std::as_const(m_profiles))
        known.insert(profile.id);
    QList<Profile> added;
    for (const Profile &profile : decoded) {
        // A file that names one id twice still adds one account.
        if (known.contains(profile.id))
            continue;
        known.insert(profile.id);
        added.append(profile);
    }
    if (added.isEmpty())
        return 0;
    setProfiles(m_profiles + added);
    persist();
    // A Claude Desktop instance may already be running on a restored account's folder, and
    // running() learns of it only here.
    refresh();
    return int(added.size());
}

void ProfileManager::createApp(const Profile &profile)
{
    if (profile.provider == AIProvider::claudeCode || !m_generator)
        return;
    const QString folder = m_store.userDataFolder(profile.id);
    try {
        // The folder is made before the launcher that points to it. A failure is returned, not
        // thrown, so it is thrown here to reach the same handler as an error from generate().
        if (auto created = Folders::create(folder, FolderAccess::ownerOnly); !created)
            throw created.error();
        m_generator->generate(profile, folder);
        clearError(profile.id);
    } catch (const std::exception &error) {
        setError(profile.id, tr("Couldn't create the app: ") + errorText(error));
    }
    // Also runs after a failure, so generatedApps() shows what the generator really finds rather
    // than what was attempted.
    reloadGeneratedApps();
}

void ProfileManager::removeApp(const Profile &profile)
{
    if (!m_generator)
        return;
    try {
        m_generator->remove(profile);
    } catch (const std::exception &error) {
        setError(profile.id, tr("Couldn't remove the app: ") + errorText(error));
    }
    reloadGeneratedApps();
}

void ProfileManager::revealApp(const Profile &profile)
{
    const auto found = m_generatedApps.constFind(profile.id);
    if (found != m_generatedApps.constEnd())
        FileReveal::reveal(*found);
}

// Asks the generator for its launchers again instead of editing the map, so changes made outside
// this class are picked up too.
void ProfileManager::reloadGeneratedApps()
{
    if (!m_generator)
        return;
    if (assignIfChanged(m_generatedApps, m_generator->existingApps()))
        emit generatedAppsChanged();
}

// Only changes memory and announces it; the callers here follow with persist(), which writes
// m_profiles.
void ProfileManager::setProfiles(const QList<Profile> &profiles)
{
    if (assignIfChanged(m_profiles, profiles))
        emit profilesChanged();
}

void ProfileManager::setRunning(const QMap<QUuid, ClaudeInstance> &running)
{
    if (assignIfChanged(m_running, running))
        emit runningChanged();
}

void ProfileManager::setGlobalError(const std::optional<QString> &text)
{
    if (assignIfChanged(m_globalError, text))
        emit globalErrorChanged();
}

// Each account has one error text, and a newer one replaces it. Setting the same text again emits
// nothing.
void ProfileManager::setError(const QUuid &id, const QString &text)
{
    const auto found = m_errors.constFind(id);
    if (found != m_errors.constEnd() && *found == text)
        return;
    m_errors.insert(id, text);
    emit errorsChanged();
}

void ProfileManager::clearError(const QUuid &id)
{
    if (m_errors.remove(id) > 0)
        emit errorsChanged();
}

// Works as a claim on the account: after one call returns true, further calls for that id return
// false until removeBusy(). While the id is held, remove() refuses to delete the account.
bool ProfileManager::insertBusy(const QUuid &id)
{
    if (m_busy.contains(id))
        return false;
    m_busy.insert(id);
    emit busyChanged();
    return true;
}

bool ProfileManager::removeBusy(const QUuid &id)
{
    if (!m_busy.remove(id))
        return false;
    emit busyChanged();
    return true;
}

QFuture<void> ProfileManager::refreshConnection(const Profile &profile)
{
    return m_signIn->check(profile);
}

QFuture<void> ProfileManager::refreshConnections()
{
    return m_signIn->checkAll(m_profiles);
}

void ProfileManager::signIn(const Profile &profile)
{
    if (profile.provider == AIProvider::claudeCode) {
        openInTerminal(profile, {QStringLiteral("auth"), QStringLiteral("login")}, std::nullopt, std::nullopt);
        return;
    }
    // open() starts only after signIn() has returned. The account is captured by value because the
    // caller's reference may be gone by then.
    QTimer::singleShot(0, this, [this, profile] { open(profile); });
}

QFuture<void> ProfileManager::signOut(const Profile &profile)
{
    return m_signIn->signOut(profile);
}

// The relay does the work for this and the methods below. Its failures arrive through the failed
// signal connected in the constructor and appear as the global error.
QFuture<void> ProfileManager::claimURLHandler()
{
    return m_relay->claim();
}

QFuture<void> ProfileManager::releaseURLHandler()
{
    return m_relay->release();
}

QFuture<void> ProfileManager::ensureURLHandler()
{
    return m_relay->ensure();
}

QFuture<void> ProfileManager::handleOpenURL(const QUrl &link)
{
    return m_relay->handle(link);
}

// The instance is passed on without a look at m_profiles, so it need not belong to an account.
void ProfileManager::noteActivation(const ClaudeInstance &instance)
{
    m_relay->noteActivation(instance);
}
