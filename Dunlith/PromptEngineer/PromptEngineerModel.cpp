/*
 * Holds the state of the prompt page and announces its changes. load() takes a project requested
 * by another page, reads the projects through the hub's kept readings, and showProjects() settles
 * the selection and then reads that project's saved prompts. Setters for the model's own fields
 * emit only on a real change, while engine, model and account live in PromptEngineSettings, whose
 * signals the constructor forwards. Without a hub, shell, settings or manager the methods fall
 * back to defaults or do nothing.
 */
#include "PromptEngineer/PromptEngineerModel.h"

#include "Accounts/ClaudeAccountsModel.h"
#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/KeptReadings.h"
#include "Platform/AppPaths.h"
#include "Platform/AssignIfChanged.h"
#include "Prompts/PromptEngineSettings.h"
#include "Shell/Model/ShellModel.h"

#include <QDir>

namespace {

const QString motionMode = QStringLiteral("motion");

// With home "/home/u", "/home/u/app/" becomes "~/app", while "/home/u2" stays whole because the
// prefix must end at a slash.
QString homeAbbreviated(const QString &path)
{
    const QString home = QDir::cleanPath(AppPaths::home());
    const QString clean = QDir::cleanPath(path);
    if (clean == home)
        return QStringLiteral("~");
    if (clean.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + clean.mid(home.size());
    return clean;
}

} // namespace

PromptEngineerModel::PromptEngineerModel(const AppEnvironment &environment, Seams seams, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_seams(std::move(seams))
{
    // A caller may supply its own runner; only an empty one is replaced.
    if (!m_seams.claudeRunner)
        m_seams.claudeRunner = [](const std::optional<QString> &folder) { return claudeRunner(folder); };
    if (PromptEngineSettings *settings = m_environment.promptSettings) {
        connect(settings, &PromptEngineSettings::engineChanged, this, [this] {
            emit engineChanged();
            // Switching to the Anthropic engine may need a key that load() had no reason to read.
            readKeyWhenNeeded();
        });
        connect(settings, &PromptEngineSettings::modelChanged, this, &PromptEngineerModel::modelChanged);
        connect(settings, &PromptEngineSettings::accountIdChanged, this, &PromptEngineerModel::accountIdChanged);
    }
    // mcpAvailable() depends on the hub's states as well as on the target, so new states are
    // announced with the same signal.
    if (m_environment.kelvo)
        connect(m_environment.kelvo, &KelvoHub::statesChanged, this, &PromptEngineerModel::targetChanged);
}

PromptEngineerModel::~PromptEngineerModel() = default;

KelvoStore *PromptEngineerModel::store() const
{
    return m_environment.kelvo ? m_environment.kelvo->store() : nullptr;
}

void PromptEngineerModel::load()
{
    // A project another page asked for is taken once.
    const std::optional<QString> requested =
        m_environment.shell ? m_environment.shell->promptProjectID() : std::optional<QString>();
    // Cleared after being copied, so the next load() does not select that project again.
    if (m_environment.shell)
        m_environment.shell->setPromptProjectID(std::nullopt);
    // The callback receives `requested` by value and can run for a kept reading as well as for a
    // fresh one.
    if (m_environment.kelvo && m_environment.kelvo->store())
        m_environment.kelvo->readings()->read<ProjectsOverview>(
            this, {.read = &ProjectsOverview::read},
            [this, requested](const ProjectsOverview &overview, Reading reading) {
                showProjects(overview, reading, requested);
            });
    else
        showProjects({}, Reading::read, requested);
    readKeyWhenNeeded();
    if (m_environment.kelvo && m_environment.manager)
        m_environment.kelvo->refreshStates(*m_environment.manager);
}

void PromptEngineerModel::showProjects(const ProjectsOverview &overview, Reading reading,
                                       const std::optional<QString> &requested)
{
    // The memory count shows with the projects.
    const bool projectsChanged = assignIfChanged(m_projects, overview.projects);
    // The assignment stands left of ||, so it runs even if the projects changed; the other way
    // round, new statistics would be skipped then.
    if (assignIfChanged(m_stats, overview.stats) || projectsChanged)
        emit this->projectsChanged();

    const std::optional<QString> candidate = requested ? requested : m_projectID;
    const auto listed = [this](const QString &id) {
        return std::any_of(m_projects.begin(), m_projects.end(), [&id](const KelvoProject &p) { return p.id == id; });
    };
    // A listed candidate wins. One that is not listed leaves the current selection alone, and the
    // first project is taken only when nothing was selected: with A selected and an unlisted X
    // requested, A stays.
    std::optional<QString> selection = m_projectID;
    if (candidate && listed(*candidate))
        selection = candidate;
    else if (!m_projectID && !m_projects.isEmpty())
        selection = m_projects.first().id;
    // Assigned directly, not through setProjectID(), which would start a saved-prompts read of its
    // own besides the one below.
    if (assignIfChanged(m_projectID, selection))
        emit projectIDChanged();
    // Only a fresh reading may end the load; a kept one just shows its prompts.
    readSaved(reading == Reading::kept ? SavedRead::loading : SavedRead::loadEnds);
}

void PromptEngineerModel::reloadSaved()
{
    readSaved(SavedRead::again);
}

// Reads the selected project's saved prompts. `read` tells why: `again` refuses kept lists, and
// `loadEnds` makes the method emit loaded() when the result is in.
void PromptEngineerModel::readSaved(SavedRead read)
{
    if (!store()) {
        // With no store there is nothing to wait for, so the list is emptied and the load ends at
        // once.
        setSaved({});
        if (read == SavedRead::loadEnds)
            emit loaded();
        return;
    }
    const std::optional<QString> project = m_projectID;
    // Numbers the reads so that only the latest may show its list: if read 5 starts before read 4
    // has answered, 4 no longer equals m_savedReads and its list is dropped.
    const quint64 number = ++m_savedReads;
    m_environment.kelvo->readings()->read<SavedList>(
        this,
        {.read =
             [project](const KelvoStore &memory) {
                 try {
                     // Filtered in the query, so motion rows never push older prompts out.
                     return SavedList {memory.savedPrompts(project, savedListLength,
                                                           KelvoStore::ModeFilter::allBut(motionMode))};
                 } catch (const KelvoError &) {
                     // An unreadable list shows as empty.
                     return SavedList {};
                 }
             },
         .key = project.value_or(QString())},
        [this, project, read, number](const SavedList &saved, Reading reading) {
            // The last visit's list shows while the page loads, never over what this visit has
            // shown since; a list of a project left meanwhile is not shown, nor one read before
            // a later change.
            const bool stale = (reading == Reading::kept && read == SavedRead::again) || number != m_savedReads;
            if (project == m_projectID && !stale)
                setSaved(saved.prompts);
            // Does not depend on `stale`: the load has to end even if its list was not shown.
            if (read == SavedRead::loadEnds && reading != Reading::kept)
                emit loaded();
        });
}

void PromptEngineerModel::setSaved(const QList<SavedPrompt> &saved)
{
    if (assignIfChanged(m_saved, saved))
        emit savedChanged();
}

void PromptEngineerModel::setProjectID(const std::optional<QString> &id)
{
    if (!assignIfChanged(m_projectID, id))
        return;
    emit projectIDChanged();
    reloadSaved();
}

// Looks the selection up in the loaded list, so an id that is selected but not listed gives
// nothing, and the count and folder text follow suit.
std::optional<KelvoProject> PromptEngineerModel::project() const
{
    if (!m_projectID)
        return std::nullopt;
    for (const KelvoProject &candidate : m_projects) {
        if (candidate.id == *m_projectID)
            return candidate;
    }
    return std::nullopt;
}

qint64 PromptEngineerModel::memoryCount() const
{
    const auto selected = project();
    // value() yields a default-constructed entry for a project without statistics.
    return selected ? m_stats.value(selected->id).memories : 0;
}

std::optional<QString> PromptEngineerModel::projectFolderText() const
{
    const auto selected = project();
    if (!selected || !selected->rootPath)
        return std::nullopt;
    return homeAbbreviated(*selected->rootPath);
}

void PromptEngineerModel::setText(const QString &text)
{
    if (assignIfChanged(m_text, text))
        emit textChanged();
}

void PromptEngineerModel::setMode(PromptMode mode)
{
    if (assignIfChanged(m_mode, mode))
        emit modeChanged();
}

void PromptEngineerModel::setTarget(PromptTarget target)
{
    if (assignIfChanged(m_target, target))
        emit targetChanged();
}

// Reads through to the shared settings, or takes the default without them; nothing is cached here.
PromptEngineChoice PromptEngineerModel::engine() const
{
    return m_environment.promptSettings ? m_environment.promptSettings->engine() : PromptEngineSettings::defaultEngine;
}

void PromptEngineerModel::setEngine(PromptEngineChoice engine)
{
    // No signal is emitted here: it comes back through the settings' engineChanged, connected in
    // the constructor.
    if (m_environment.promptSettings)
        m_environment.promptSettings->setEngine(engine);
}

ClaudeModel PromptEngineerModel::model() const
{
    return m_environment.promptSettings ? m_environment.promptSettings->model() : PromptEngineSettings::defaultModel;
}

void PromptEngineerModel::setModel(ClaudeModel model)
{
    if (m_environment.promptSettings)
        m_environment.promptSettings->setModel(model);
}

QString PromptEngineerModel::accountId() const
{
    return m_environment.promptSettings ? m_environment.promptSettings->accountId() : QString();
}

void PromptEngineerModel::setAccountId(const QString &id)
{
    if (m_environment.promptSettings)
        m_environment.promptSettings->setAccountId(id);
}

bool PromptEngineerModel::mcpAvailable() const
{
    // The ChatGPT target counts as having no MCP server, whatever the states say.
    if (m_target == PromptTarget::chatGPT || !m_environment.kelvo)
        return false;
    // State keys are told apart by prefix, and one installed entry is enough: an installed "code-"
    // entry serves the Claude Code target but not the desktop one.
    const QString prefix = m_target == PromptTarget::claudeCode ? QStringLiteral("code-") : QStringLiteral("desktop-");
    const auto &states = m_environment.kelvo->states();
    for (auto it = states.begin(); it != states.end(); ++it) {
        if (it.key().startsWith(prefix) && it.value().kind == MCPIntegration::State::Kind::installed)
            return true;
    }
    return false;
}

QList<ClaudeCodeAccount> PromptEngineerModel::accounts() const
{
    // Without a manager the list is built from no profiles and the default root.
    if (!m_environment.manager)
        return ClaudeCodeAccount::all({}, ProfileStore(ProfileStore::defaultRoot()));
    return ClaudeCodeAccount::all(m_environment.manager->profiles(), m_environment.manager->store());
}

// The account whose id is stored, or the first one when that id is empty or no longer listed. This
// relies on ClaudeCodeAccount::all giving at least one entry, as first() needs a non-empty list.
ClaudeCodeAccount PromptEngineerModel::account() const
{
    const QList<ClaudeCodeAccount> list = accounts();
    const QString stored = accountId();
    for (const ClaudeCodeAccount &candidate : list) {
        if (candidate.id == stored)
            return candidate;
    }
    return list.first();
}

bool PromptEngineerModel::canGenerate() const
{
    // trimmed() drops line breaks too, so text made only of blank lines does not count.
    return !m_working && !m_text.trimmed().isEmpty();
}

void PromptEngineerModel::setToast(const std::optional<PromptNotice> &toast)
{
    if (assignIfChanged(m_toast, toast))
        emit toastChanged();
}

void PromptEngineerModel::setResult(const PromptResult &result)
{
    // m_result is optional, so the result is wrapped for the comparison; a first result differs
    // from the unset state and is announced.
    if (assignIfChanged(m_result, std::optional(result)))
        emit resultChanged();
}

void PromptEngineerModel::setEditing(bool editing)
{
    if (assignIfChanged(m_editing, editing))
        emit editingChanged();
}

// Guards against overlapping runs: generate() returns early while it is set, so every way a run
// ends has to clear it.
void PromptEngineerModel::setWorking(bool working)
{
    if (assignIfChanged(m_working, working))
        emit workingChanged();
}
