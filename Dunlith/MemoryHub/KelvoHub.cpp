#include "MemoryHub/KelvoHub.h"

#include "Accounts/AIProvider.h"
#include "Platform/AppPaths.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileManager.h"
#include "Accounts/ProfileStore.h"
#include "MemoryHub/KeptReadings.h"
#include "MemoryHub/StoreCopier.h"
#include "MemoryHub/StoreReader.h"
#include "MemoryHub/StoreWriter.h"
#include "Platform/QueuedResult.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

KelvoStore::Counts countsOf(const KelvoStore &store)
{
    try {
        return store.counts();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

KelvoHub::KelvoHub(const QString &databasePath, QObject *parent)
    : KelvoHub(databasePath, [] { return AppPaths::memoryServerExecutable(); }, parent)
{
}

KelvoHub::KelvoHub(const QString &databasePath, ExecutableLocator memoryServer, QObject *parent)
    : KelvoHub(databasePath, std::move(memoryServer), LockWaits {}, parent)
{
}

KelvoHub::KelvoHub(const QString &databasePath, ExecutableLocator memoryServer, LockWaits waits, QObject *parent)
    : QObject(parent)
    , m_memoryServer(std::move(memoryServer))
    , m_databasePath(databasePath)
    , m_waits(waits)
    , m_readings(new KeptReadings(this))
    , m_copier(new StoreCopier(databasePath, this))
{
    // The window's thread never waits for another program's lock: a locked database is
    // opened in the background, and the hub says it is opening meanwhile.
    try {
        m_store = std::make_unique<KelvoStore>(databasePath, KelvoStore::systemClock(),
                                               KelvoStore::LockWaits {.open = std::chrono::milliseconds(0)});
        openConnections();
    } catch (const KelvoStoreError &error) {
        m_openError = error.isLocked() ? lockedText() : error.description();
        m_opening = error.isLocked();
    } catch (const std::exception &error) {
        m_openError = errorText(error);
    }
    if (m_opening)
        retryOpen();
    // The first counts are there for the window's first picture; later ones are read off the
    // window's thread.
    if (m_store)
        setCounts(countsOf(*m_store));
}

QString KelvoHub::lockedText()
{
    return tr("Another program holds the memory database locked. Kelvo AI keeps trying and opens the memory as "
              "soon as the lock is gone.");
}

void KelvoHub::retryOpen()
{
    auto *watcher = new QFutureWatcher<OpenAttempt>(this);
    connect(watcher, &QFutureWatcher<OpenAttempt>::finished, this, [this, watcher] {
        watcher->deleteLater();
        OpenAttempt attempt = watcher->future().takeResult();
        if (attempt.store) {
            m_store = std::move(attempt.store);
            openConnections();
            m_openError.reset();
            m_opening = false;
        } else if (!attempt.locked) {
            m_openError = attempt.error;
            m_opening = false;
        } else {
            // A short pause: an attempt that could not wait for the lock does not spin.
            QTimer::singleShot(m_waits.openAttempt / 4, this, &KelvoHub::retryOpen);
            return;
        }
        emit storeChanged();
        refreshCounts();
    });
    // Each attempt waits a while for the lock itself, so that the memory opens as soon as the
    // other program lets go; a short wait lets a quit end the attempts soon.
    watcher->setFuture(QtConcurrent::run([path = m_databasePath, wait = m_waits.openAttempt] {
        OpenAttempt attempt;
        try {
            attempt.store = std::make_unique<KelvoStore>(path, KelvoStore::systemClock(), KelvoStore::LockWaits {.open = wait});
        } catch (const KelvoStoreError &error) {
            attempt.locked = error.isLocked();
            attempt.error = error.description();
        } catch (const std::exception &error) {
            attempt.error = errorText(error);
        }
        return attempt;
    }));
}

KelvoHub::~KelvoHub() = default;

// The reader's and the writer's connections, once the store is open.
void KelvoHub::openConnections()
{
    m_readings->setReader(nullptr);
    m_reader = std::make_unique<StoreReader>(m_store->path());
    m_readings->setReader(m_reader.get());
    m_writer = std::make_unique<StoreWriter>(m_store->path(), m_waits.writes);
}

KelvoStoreError KelvoHub::unavailable() const
{
    return KelvoStoreError::invalid(m_openError.value_or(tr("The memory isn't available.")));
}

void KelvoHub::report(const QFuture<void> &write, const QString &unsaved)
{
    whenFinished(this, write, [this, unsaved](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception &error) {
            reportUnsaved(unsaved, errorText(error));
        }
    });
}

void KelvoHub::reportUnsaved(const QString &unsaved, const QString &reason)
{
    emit writeFailed(unsaved + QLatin1Char(' ') + reason);
}

QFuture<void> KelvoHub::restore(const QString &safetyCopy, const QString &source)
{
    const QFuture<void> copied = m_copier->run(StoreCopier::Kind::restore, [safetyCopy, source](KelvoStore &store) {
        store.backup(safetyCopy);
        store.restore(source);
    });
    return handedTo(this, copied).then([this] {
        m_readings->forgetVersions();
        refreshCounts();
        emit storeChanged();
    });
}

void KelvoHub::refreshCounts()
{
    if (!m_reader) {
        setCounts({});
        return;
    }
    m_readings->read<KelvoStore::Counts>(this, {.read = &countsOf},
                                         [this](const KelvoStore::Counts &counts, Reading) { setCounts(counts); });
}

QList<KelvoHub::Target> KelvoHub::targets(const ProfileManager &manager)
{
    return targets(manager.profiles(), manager.store());
}

QList<KelvoHub::Target> KelvoHub::targets(const QList<Profile> &profiles, const ProfileStore &store)
{
    QList<Target> list {
        {QStringLiteral("code-default"), tr("Claude Code"),
         tr("Your default configuration (~/.claude), also used by Claude Desktop's Code tab"),
         QStringLiteral("terminal"), Target::Code {std::nullopt}, false},
        {QStringLiteral("desktop-main"), tr("Claude Desktop"), tr("Your main Claude app · chat, and its Code tab"),
         QStringLiteral("macwindow"), Target::Desktop {MCPIntegration::mainDesktopConfig()}, true},
    };
    for (const Profile &profile : profiles) {
        if (profile.provider == AIProvider::claudeCode)
            list.append({QStringLiteral("code-") + profile.idString(), profile.name, tr("Claude Code account"),
                         QStringLiteral("terminal"), Target::Code {store.claudeCodeFolder(profile.id)}, false});
        else
            list.append({QStringLiteral("desktop-") + profile.idString(), profile.name,
                         tr("Claude Desktop account · chat, and its Code tab"), QStringLiteral("macwindow"),
                         Target::Desktop {store.userDataFolder(profile.id) + QStringLiteral("/claude_desktop_config.json")},
                         true});
    }
    return list;
}

void KelvoHub::setCounts(const KelvoStore::Counts &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    emit countsChanged();
}

void KelvoHub::setState(const QString &id, const MCPIntegration::State &state)
{
    if (const auto found = m_states.constFind(id); found != m_states.constEnd() && *found == state)
        return;
    m_states.insert(id, state);
    emit statesChanged();
}

void KelvoHub::setError(const QString &id, const QString &text)
{
    if (const auto found = m_errors.constFind(id); found != m_errors.constEnd() && *found == text)
        return;
    m_errors.insert(id, text);
    emit errorsChanged();
}

void KelvoHub::clearError(const QString &id)
{
    if (m_errors.remove(id) > 0)
        emit errorsChanged();
}

bool KelvoHub::insertWorking(const QString &id)
{
    if (m_working.contains(id))
        return false;
    m_working.insert(id);
    emit workingChanged();
    return true;
}

void KelvoHub::removeWorking(const QString &id)
{
    if (m_working.remove(id))
        emit workingChanged();
}
