// KelvoHub: the memory server's registration with each target.
#include "MemoryHub/KelvoHub.h"

#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Accounts/ProfileManager.h"

#include <exception>

namespace {

QFuture<void> done() { return QtFuture::makeReadyFuture(); }

std::optional<QString> failureOf(QFuture<void> &future)
{
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (...) {
        return errorText(std::current_exception());
    }
}

const QString defaultCodeTarget = QStringLiteral("code-default");

} // namespace

QFuture<void> KelvoHub::refreshStates(const ProfileManager &manager)
{
    return refreshStates(manager.profiles(), manager.store());
}

QFuture<void> KelvoHub::refreshStates(const QList<Profile> &profiles, const ProfileStore &store)
{
    return refreshStatesFrom(targets(profiles, store), 0);
}

QFuture<void> KelvoHub::refreshStatesFrom(const QList<Target> &targets, qsizetype index)
{
    for (; index < targets.size(); ++index) {
        const Target &target = targets.at(index);
        if (const auto *desktop = std::get_if<Target::Desktop>(&target.kind)) {
            setState(target.id, MCPIntegration::desktopState(desktop->configFile, m_memoryServer()));
            continue;
        }
        // One `claude` run at a time: the next target waits for this one's state.
        return storeCodeState(target.id, std::get<Target::Code>(target.kind).configDirectory)
            .then(this, [this, targets, index] { return refreshStatesFrom(targets, index + 1); })
            .unwrap();
    }
    return done();
}

QFuture<void> KelvoHub::storeCodeState(const QString &id, const std::optional<QString> &folder)
{
    return MCPIntegration::codeState(folder, m_memoryServer()).then(this, [this, id](const MCPIntegration::State &state) {
        setState(id, state);
    });
}

QFuture<void> KelvoHub::install(const Target &target)
{
    const std::optional<QString> executable = m_memoryServer();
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
    return MCPIntegration::installCode(folder, executable)
        .then(this, [this, id, folder](QFuture<void> registered) {
            if (const auto failure = failureOf(registered)) {
                setError(id, *failure);
                return done();
            }
            return storeCodeState(id, folder).then(this, [this, id] { clearError(id); });
        })
        .unwrap();
}

QFuture<void> KelvoHub::installDesktop(const Target &target, const QString &configFile, const QString &executable)
{
    const QString id = target.id;
    try {
        MCPIntegration::installDesktop(configFile, executable);
    } catch (...) {
        setError(id, errorText(std::current_exception()));
        return done();
    }
    setState(id, MCPIntegration::desktopState(configFile, m_memoryServer()));
    clearError(id);
    // The Code tab of Claude Desktop runs Claude Code on its default configuration.
    return MCPIntegration::installCode(std::nullopt, executable)
        .then(this, [this, id](QFuture<void> registered) {
            if (const auto failure = failureOf(registered))
                setError(id, tr("Chat connected. Code tab not connected: ") + *failure);
            return storeCodeState(defaultCodeTarget, std::nullopt);
        })
        .unwrap();
}

QFuture<void> KelvoHub::uninstall(const Target &target)
{
    const QString id = target.id;
    if (!insertWorking(id))
        return done();
    if (const auto *desktop = std::get_if<Target::Desktop>(&target.kind)) {
        try {
            MCPIntegration::uninstallDesktop(desktop->configFile);
            setState(id, MCPIntegration::desktopState(desktop->configFile, m_memoryServer()));
            clearError(id);
        } catch (...) {
            setError(id, errorText(std::current_exception()));
        }
        return finish(done(), id);
    }
    const std::optional<QString> folder = std::get<Target::Code>(target.kind).configDirectory;
    const QFuture<void> work = MCPIntegration::uninstallCode(folder)
                                   .then(this, [this, id, folder](QFuture<void> removed) {
                                       if (const auto failure = failureOf(removed)) {
                                           setError(id, *failure);
                                           return done();
                                       }
                                       return storeCodeState(id, folder).then(this, [this, id] { clearError(id); });
                                   })
                                   .unwrap();
    return finish(work, id);
}

QFuture<void> KelvoHub::finish(QFuture<void> work, const QString &id)
{
    return work.then(this, [this, id](QFuture<void>) { removeWorking(id); });
}
