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

#include <utility>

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

void KelvoHub::follow(const QFuture<void> &write, const Unsaved &unsaved)
{
    setPendingWrites(m_pendingWrites + 1);
    // The view's own hand-over of this write was asked for after this one, so it comes next:
    // a view there now shows the failure.
    whenFinished(this, write, [this, unsaved](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception &error) {
            const QString message = unsaved.what + QLatin1Char(' ') + errorText(error);
            emit anyWriteFailed(message);
            if (!isShown(unsaved.shownBy))
                emit writeFailed(message);
        }
        setPendingWrites(m_pendingWrites - 1);
        emit written();
    });
}

// A view that is gone, or a widget hidden with its window (a closed settings window, a quit),
// would show a failure to nobody.
bool KelvoHub::isShown(const QObject *view)
{
    if (!view)
        return false;
    return !view->isWidgetType() || view->property("visible").toBool();
}

void KelvoHub::setPendingWrites(int count)
{
    if (std::exchange(m_pendingWrites, count) != count)
        emit pendingWritesChanged();
}

QFuture<void> KelvoHub::writesAskedSoFar()
{
    // A promise's future, not the job's: waiting for it from another thread never runs the
    // writer's job there.
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    const QFuture<void> passed = gate->future();
    if (m_writer)
        m_writer->write([gate](KelvoStore &) { gate->finish(); });
    else
        gate->finish();
    // A job that cannot run (its store does not open) drops the promise, which then finishes.
    return passed;
}

QFuture<void> KelvoHub::restore(const QString &safetyCopy, const QString &source)
{
    // The writes asked for before the restore go into the memory it replaces, never into the
    // restored one.
    QFuture<void> writesBefore = writesAskedSoFar();
    const QFuture<void> copied = m_copier->run(StoreCopier::Kind::restore, [safetyCopy, source, writesBefore](KelvoStore &store) mutable {
        writesBefore.waitForFinished();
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
