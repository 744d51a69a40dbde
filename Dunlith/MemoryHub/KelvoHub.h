#pragma once

#include "MemoryHub/KelvoHubTarget.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/MCPIntegration.h"
#include "MemoryHub/StoreWriter.h"
#include "Platform/QueuedResult.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class KeptReadings;
class ProfileManager;
class ProfileStore;
class StoreCopier;
class StoreReader;
struct Profile;

// The one model through which the pages reach the project memory and the memory
// server's registrations: the open store (or why it could not be opened), the headline
// counts, and per Claude client configuration (target) the registration state, whether
// an install or uninstall is running on it, and the last failure of one. Made once by the
// application at start and handed to every page; main thread only (the Claude clients'
// files are read and written on the thread pool). Each change signal is
// emitted only when the value really changed.
class KelvoHub : public QObject
{
    Q_OBJECT

public:
    using Target = KelvoHubTarget;
    // Finds the memory server's executable; asked afresh before every use.
    using ExecutableLocator = std::function<std::optional<QString>()>;

    // How long the hub waits for another program's lock.
    struct LockWaits
    {
        // Each attempt at opening a locked store, in the background.
        std::chrono::milliseconds openAttempt {std::chrono::seconds(1)};
        // The writer's waits for its turn.
        KelvoStore::LockWaits writes {};
    };

    // Opens the store at `databasePath` without waiting for another program's lock; never
    // fails: a failed open leaves no store and its description in openError(). Then counts
    // the memory. When another program holds the database's lock, the hub is opening
    // (isOpening()) and tries again in the background, each attempt waiting the open attempt's
    // wait for the lock, until the store opens (storeChanged) or fails for another reason.
    explicit KelvoHub(const QString &databasePath, QObject *parent = nullptr);
    KelvoHub(const QString &databasePath, ExecutableLocator memoryServer, QObject *parent = nullptr);
    KelvoHub(const QString &databasePath, ExecutableLocator memoryServer, LockWaits waits, QObject *parent = nullptr);
    ~KelvoHub() override;

    // The open memory database; null while it could not be opened. Kept for the whole run
    // once open.
    KelvoStore *store() const { return m_store.get(); }
    // Reads of the same database off the window's thread, for pages whose first read is
    // long; null when opening failed.
    StoreReader *reader() const { return m_reader.get(); }
    // Writes of the window (a save, a status, an activity line) off the window's thread, one
    // after the other; null when opening failed. Written through write() or writeReporting().
    StoreWriter *writer() const { return m_writer.get(); }
    // What the pages last read through the reader, kept between their visits.
    KeptReadings *readings() const { return m_readings; }
    // Copies of the whole database (backups, restores), one at a time, away from the
    // window's thread.
    StoreCopier *copier() const { return m_copier; }
    const std::optional<QString> &openError() const { return m_openError; }
    // Whether the memory is opening: another program holds the database locked and the hub
    // tries again until it opens (storeChanged). openError() says why meanwhile.
    bool isOpening() const { return m_opening; }
    const KelvoStore::Counts &counts() const { return m_counts; }
    // Last known state per target id; a target has no entry until it was computed once.
    const QMap<QString, MCPIntegration::State> &states() const { return m_states; }
    // Targets on which an install or uninstall is running.
    const QSet<QString> &working() const { return m_working; }
    // Message of the last failed install or uninstall per target, until one succeeds.
    const QMap<QString, QString> &errors() const { return m_errors; }

    // The memory server this installation registers, as the hub's locator finds it now;
    // none when the executable is missing.
    std::optional<QString> memoryServerExecutable() const { return m_memoryServer(); }

    // Who tells the user that a write of the window failed: the view `shownBy` while it is there
    // (and, for a widget, shown), which shows the failure itself; else the hub through
    // writeFailed(), with `what` (a sentence of the interface's language saying what was not
    // saved) and why, wherever the user is by then.
    struct Unsaved
    {
        QString what;
        QPointer<QObject> shownBy {};
    };

    // Runs `write` through the writer, off the window's thread, after the writes asked for
    // before it: while another program holds the database's lock the write waits there for its
    // turn, and the window goes on. The future carries its result or its failure (a
    // KelvoStoreError, also when the memory is not open); a failure reaches the user as
    // `unsaved` says. written() follows each write, on the window's thread.
    template <typename Write>
    auto write(Unsaved unsaved, Write write) -> QFuture<std::invoke_result_t<Write &, KelvoStore &>>;
    // The same for a write whose failure no view shows: writeFailed() says it.
    template <typename Write>
    auto writeReporting(const QString &unsaved, Write write) -> QFuture<std::invoke_result_t<Write &, KelvoStore &>>
    {
        return this->write(Unsaved {unsaved}, std::move(write));
    }
    // Writes asked for and not over yet.
    int pendingWrites() const { return m_pendingWrites; }

    // Recounts projects, memories that are not archived and sessions through the reader, off
    // the window's thread, when the memory changed since they were last counted
    // (countsChanged when they differ); zeros without a store or when counting fails (not
    // reported).
    void refreshCounts();

    // Once the writes asked for before it are over, writes a copy of the memory to
    // `safetyCopy`, then replaces the memory with the memory database at `source`, through the
    // copier; nothing is replaced when the safety copy cannot be written. The hub's connections
    // stay open and read the new content; once it is in, the counts are read again and
    // storeChanged() tells the pages to read the memory again. Fails with the error of the step
    // that failed.
    QFuture<void> restore(const QString &safetyCopy, const QString &source);

    // The targets, in this order: the default Claude Code configuration ("code-default"),
    // the main Claude Desktop ("desktop-main"), then one per account in list order
    // ("code-<UUID>" or "desktop-<UUID>", folders under the store's root). Built afresh.
    static QList<Target> targets(const ProfileManager &manager);
    static QList<Target> targets(const QList<Profile> &profiles, const ProfileStore &store);

    // Recomputes the state of every target, one after the other; each state is stored as
    // soon as it is known. Entries of targets no longer listed stay. Never fails.
    QFuture<void> refreshStates(const ProfileManager &manager);
    QFuture<void> refreshStates(const QList<Profile> &profiles, const ProfileStore &store);
    // Registers the memory server with the target. Does nothing without the executable
    // or while an operation on the target runs. A Claude Desktop target also registers
    // it with the default Claude Code configuration (the one its Code tab uses) and
    // updates "code-default". Failures land in errors().
    QFuture<void> install(const Target &target);
    // Removes the registration from this one target. Same guard; failures in errors().
    QFuture<void> uninstall(const Target &target);

signals:
    // The store opened after a failed first attempt, the reason it is missing changed, or
    // its whole content was replaced by a restore: what was read from it is out of date.
    void storeChanged();
    void countsChanged();
    // A write through the hub is over, done or failed: what was read before may be out of date.
    void written();
    // A write that no view reports failed: what was not saved and why, for the user.
    void writeFailed(const QString &message);
    // Any write failed, whether a view or writeFailed() says it: what was not saved and why.
    void anyWriteFailed(const QString &message);
    void pendingWritesChanged();
    void statesChanged();
    void workingChanged();
    void errorsChanged();

private:
    QFuture<void> refreshStatesFrom(const QList<Target> &targets, qsizetype index);
    QFuture<void> installCode(const Target &target, const std::optional<QString> &folder, const QString &executable);
    QFuture<void> installDesktop(const Target &target, const QString &configFile, const QString &executable);
    QFuture<void> storeCodeState(const QString &id, const std::optional<QString> &folder);
    QFuture<void> storeDesktopState(const QString &id, const QString &configFile);
    QFuture<void> finish(QFuture<void> work, const QString &id);

    // One attempt at opening the store, made off the window's thread.
    struct OpenAttempt
    {
        std::unique_ptr<KelvoStore> store {};
        bool locked = false;
        QString error {};
    };

    static QString lockedText();
    // Why a write cannot be done at all: the memory is not open.
    KelvoStoreError unavailable() const;
    // Counts the write until it is over, then tells of its failure as `unsaved` says.
    void follow(const QFuture<void> &write, const Unsaved &unsaved);
    // Over once the writes asked for before it are.
    QFuture<void> writesAskedSoFar();
    void setPendingWrites(int count);
    static bool isShown(const QObject *view);
    void openConnections();
    void retryOpen();
    void setCounts(const KelvoStore::Counts &counts);
    void setState(const QString &id, const MCPIntegration::State &state);
    void setError(const QString &id, const QString &text);
    void clearError(const QString &id);
    bool insertWorking(const QString &id);
    void removeWorking(const QString &id);

    ExecutableLocator m_memoryServer;
    const QString m_databasePath;
    const LockWaits m_waits;
    std::unique_ptr<KelvoStore> m_store;
    std::unique_ptr<StoreReader> m_reader;
    std::unique_ptr<StoreWriter> m_writer;
    KeptReadings *m_readings;
    StoreCopier *m_copier;
    std::optional<QString> m_openError;
    bool m_opening = false;
    int m_pendingWrites = 0;
    KelvoStore::Counts m_counts;
    QMap<QString, MCPIntegration::State> m_states;
    QSet<QString> m_working;
    QMap<QString, QString> m_errors;
};

template <typename Write>
auto KelvoHub::write(Unsaved unsaved, Write write) -> QFuture<std::invoke_result_t<Write &, KelvoStore &>>
{
    using Result = std::invoke_result_t<Write &, KelvoStore &>;
    QFuture<Result> writing;
    if (m_writer) {
        writing = m_writer->write(std::move(write));
    } else {
        QPromise<Result> refused;
        refused.start();
        refused.setException(unavailable());
        refused.finish();
        writing = refused.future();
    }
    follow(QFuture<void>(writing), unsaved);
    return writing;
}
