#include "MemoryHub/KelvoHub.h"

#include "Accounts/AIProvider.h"
#include "Platform/AppPaths.h"
#include "KelvoCore/KelvoStoreError.h"
#include "Accounts/Profile.h"
#include "Accounts/ProfileManager.h"
#include "Accounts/ProfileStore.h"
#include "MemoryHub/StoreReader.h"

KelvoHub::KelvoHub(const QString &databasePath, QObject *parent)
    : KelvoHub(databasePath, [] { return AppPaths::memoryServerExecutable(); }, parent)
{
}

KelvoHub::KelvoHub(const QString &databasePath, ExecutableLocator memoryServer, QObject *parent)
    : QObject(parent)
    , m_memoryServer(std::move(memoryServer))
{
    try {
        m_store = std::make_unique<KelvoStore>(databasePath);
        m_reader = std::make_unique<StoreReader>(m_store->path());
    } catch (const std::exception &error) {
        m_openError = errorText(error);
    }
    refreshCounts();
}

KelvoHub::~KelvoHub() = default;

void KelvoHub::refreshCounts()
{
    KelvoStore::Counts counts;
    if (m_store) {
        try {
            counts = m_store->counts();
        } catch (const std::exception &) {
            counts = {};
        }
    }
    setCounts(counts);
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
