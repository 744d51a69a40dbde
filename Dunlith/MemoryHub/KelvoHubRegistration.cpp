// KelvoHub: the memory server's registration with each target.
#include "MemoryHub/KelvoHub.h"

#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Accounts/ProfileManager.h"
#include "Platform/QueuedResult.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

// Turns a future's stored exception into its message, or nothing on success. The callers pass the
// future their continuation received, which is already finished, so the wait returns at once and
// only rethrows.
std::optional<QString> failureOf(QFuture<void> &future)
{
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// Has to equal the id that targets() gives the default Claude Code configuration, or the state
// stored under it would belong to no listed target.
const QString defaultCodeTarget = QStringLiteral("code-default");

// A Claude Desktop file operation (none: only the reading) and the reading of the file's
// state after it, off the window's thread. The future rethrows the operation's failure.
QFuture<MCPIntegration::State> desktopWork(const std::function<void()> &operation, const QString &configFile,
                                           const std::optional<QString> &executable)
{
    // The captures are copies, since the job may outlive the caller's arguments. When the
    // operation throws, the state is not read at all, so a caller that wants it after a failure
    // has to ask again.
    return QtConcurrent::run([operation, configFile, executable] {
        if (operation)
            operation();
        return MCPIntegration::desktopState(configFile, executable);
    });
}

} // namespace

QFuture<void> KelvoHub::refreshStates(const ProfileManager &manager)
{
    return refreshStates(manager.profiles(), manager.store());
}

QFuture<void> KelvoHub::refreshStates(const QList<Profile> &profiles, const ProfileStore &store)
{
    return refreshStatesFrom(targets(profiles, store), 0);
}

// Walks the list by calling itself with the next index from the continuation, which keeps its own
// copy of the list. With two accounts there are four targets: indexes 0 to 3 are read, and index 4
// ends the walk.
QFuture<void> KelvoHub::refreshStatesFrom(const QList<Target> &targets, qsizetype index)
{
    if (index == targets.size())
        return done();
    const Target &target = targets.at(index);
    // One target at a time, each read off the window's thread: the next waits for this one's
    // state.
    QFuture<void> stored = std::holds_alternative<Target::Desktop>(target.kind)
                               ? storeDesktopState(target.id, std::get<Target::Desktop>(target.kind).configFile)
                               : storeCodeState(target.id, std::get<Target::Code>(target.kind).configDirectory);
    // The continuation itself returns a future; unwrap() flattens the two, so the caller's future
    // finishes only after the last target.
    return handedTo(this, stored)
        .then([this, targets, index] { return refreshStatesFrom(targets, index + 1); })
        .unwrap();
}

QFuture<void> KelvoHub::storeDesktopState(const QString &id, const QString &configFile)
{
    // An empty operation makes this a pure reading. The locator runs here, before the job starts,
    // and only its result goes to the pool.
    const QFuture<MCPIntegration::State> read = desktopWork({}, configFile, m_memoryServer());
    return handedTo(this, read).then([this, id](const MCPIntegration::State &state) { setState(id, state); });
}

QFuture<void> KelvoHub::storeCodeState(const QString &id, const std::optional<QString> &folder)
{
    const QFuture<MCPIntegration::State> asked = MCPIntegration::codeState(folder, m_memoryServer());
    return handedTo(this, asked).then([this, id](const MCPIntegration::State &state) { setState(id, state); });
}

QFuture<void> KelvoHub::install(const Target &target)
{
    const std::optional<QString> executable = m_memoryServer();
    // The order matters: the executable is checked first, so a missing one leaves no working mark
    // behind. Once the mark is set, the way out leads through finish(), which removes it.
    if (!executable || !insertWorking(target.id))
        return done();
    const QFuture<void> work = std::holds_alternative<Target::Desktop>(target.kind)
                                   ? installDesktop(target, std::get<Target::Desktop>(target.kind).configFile, *executable)
                                   : installCode(target, std::get<Target::Code>(target.kind).configDirectory, *executable);
    return finish(work, target.id);
}

QFuture<void> KelvoHub::installCode(const Target &target, const std::optional<QString> &folder,
                                    const QString &executable)
{
    const QString id = target.id;
    return handedTo(this, MCPIntegration::installCode(folder, executable))
        .then([this, id, folder](QFuture<void> registered) {
            if (const auto failure = failureOf(registered)) {
                setError(id, *failure);
                return done();
            }
            // The old error goes only once the new state is stored, so the two change in that
            // order.
            return handedTo(this, storeCodeState(id, folder)).then([this, id] { clearError(id); });
        })
        .unwrap();
}

// Works in two steps under one working mark: first the target's own file, then the default Claude
// Code configuration. The second step starts only if the first succeeded.
QFuture<void> KelvoHub::installDesktop(const Target &target, const QString &configFile, const QString &executable)
{
    const QString id = target.id;
    const auto install = [configFile, executable] { MCPIntegration::installDesktop(configFile, executable); };
    return handedTo(this, desktopWork(install, configFile, m_memoryServer()))
        .then([this, id, configFile, executable](QFuture<MCPIntegration::State> installed) {
            try {
                // result() rethrows a failed edit, so the catch below handles it and the Code tab
                // step is skipped.
                setState(id, installed.result());
            } catch (...) {
                setError(id, errorText(std::current_exception()));
                // A failed edit may still have changed the file (written, but not confirmed
                // on the disk): the row shows what the file now says.
                return storeDesktopState(id, configFile);
            }
            // The first step succeeded, so an earlier error no longer holds; the second step may
            // set a new one under the same id.
            clearError(id);
            // The Code tab of Claude Desktop runs Claude Code on its default configuration.
            return handedTo(this, MCPIntegration::installCode(std::nullopt, executable))
                .then([this, id](QFuture<void> registered) {
                    // The error goes to the Desktop target the user acted on, whose stored state
                    // still says what its file holds. The default configuration's state is read
                    // again in either case.
                    if (const auto failure = failureOf(registered))
                        setError(id, tr("Chat connected. Code tab not connected: ") + *failure);
                    return storeCodeState(defaultCodeTarget, std::nullopt);
                })
                .unwrap();
        })
        .unwrap();
}

// Unlike install(), this goes ahead without the executable, since removing a registration doesn't
// need it; the locator's result only serves the reading of the state afterwards.
QFuture<void> KelvoHub::uninstall(const Target &target)
{
    const QString id = target.id;
    if (!insertWorking(id))
        return done();
    if (const auto *desktop = std::get_if<Target::Desktop>(&target.kind)) {
        const QString configFile = desktop->configFile;
        const QFuture<void> work =
            handedTo(this, desktopWork([configFile] { MCPIntegration::uninstallDesktop(configFile); }, configFile,
                                       m_memoryServer()))
                .then([this, id, configFile](QFuture<MCPIntegration::State> removed) {
                    try {
                        // The state was read in the same job, after the removal, so no second
                        // reading is needed on success.
                        setState(id, removed.result());
                        clearError(id);
                    } catch (...) {
                        setError(id, errorText(std::current_exception()));
                        // As after a failed install, the file is read again so that the stored
                        // state matches what it now says.
                        return storeDesktopState(id, configFile);
                    }
                    return done();
                })
                .unwrap();
        return finish(work, id);
    }
    // The Desktop case has returned above, so the target is taken as a Code one here; std::get
    // would throw for another kind.
    const std::optional<QString> folder = std::get<Target::Code>(target.kind).configDirectory;
    const QFuture<void> work = handedTo(this, MCPIntegration::uninstallCode(folder))
                                   .then([this, id, folder](QFuture<void> removed) {
                                       // A failed removal records the error and leaves the stored
                                       // state as it was; only a successful one asks for the state
                                       // again.
                                       if (const auto failure = failureOf(removed)) {
                                           setError(id, *failure);
                                           return done();
                                       }
                                       return handedTo(this, storeCodeState(id, folder)).then([this, id] {
                                           clearError(id);
                                       });
                                   })
                                   .unwrap();
    return finish(work, id);
}

// Ends both install() and uninstall(). The continuation takes the future itself, so the working
// mark is removed after a failure as well; without that, insertWorking() would refuse the target
// from then on. It doesn't look at the result, so a failure isn't passed on to the caller's
// future.
QFuture<void> KelvoHub::finish(QFuture<void> work, const QString &id)
{
    return handedTo(this, work).then([this, id](QFuture<void>) { removeWorking(id); });
}
