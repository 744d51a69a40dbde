/*
 * Holds the studio's state and announces changes by signals, mostly through setters that emit only
 * when a value differs. load() restores the stored brief and analysis, waits for the projects,
 * then settles the project, the voice provider and the history in that order. History and voices
 * arrive later than they are asked for, so each has a request counter by which outdated answers
 * are dropped. Brief, account, model and provider are kept in the preferences. A change of
 * provider or key goes through restartVoices().
 */
#include "MotionStudio/MotionStudioModel.h"

#include "Accounts/ClaudeAccountsModel.h"
#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/KeptReadings.h"
#include "Motion/SpeechKeyFiles.h"
#include "MotionStudio/MotionHistoryRecord.h"
#include "MotionStudio/ProjectFolder.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QJsonDocument>
#include <QSettings>

namespace {

// None for a missing preference, broken JSON or a top level that is not an object; load() then
// goes on with the brief it already has.
template <typename T>
std::optional<T> decoded(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return T::fromJson(document.object());
}

template <typename T>
QString encoded(const T &value)
{
    return QString::fromUtf8(QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace

// The hub, the manager and the accounts model may each be null. preference() reads m_preferences,
// so that member must be declared before m_provider, which is initialised through it. A missing or
// unknown stored provider becomes Azure.
MotionStudioModel::MotionStudioModel(KelvoHub *kelvo, ProfileManager *manager, ClaudeAccountsModel *claude,
                                     QSettings &preferences, Services services, QObject *parent)
    : QObject(parent)
    , m_kelvo(kelvo)
    , m_manager(manager)
    , m_claude(claude)
    , m_services(std::move(services))
    , m_preferences(preferences)
    , m_azure(AzureSpeechConfig::load(SpeechKeyFiles::azureSpeech()))
    , m_keys(MotionKeys::load(SpeechKeyFiles::motionKeys()).value_or(MotionKeys {}))
    , m_provider(fromRaw<VoiceProvider>(preference(providerKey)).value_or(VoiceProvider::azure))
    , m_previewText(tr("Welcome! Here’s what’s new in this version."))
{
    if (m_claude)
        connect(m_claude, &ClaudeAccountsModel::statusChanged, this, &MotionStudioModel::updateSignedIn);
    if (m_manager)
        connect(m_manager, &ProfileManager::profilesChanged, this, &MotionStudioModel::updateSignedIn);
    updateSignedIn();
}

MotionStudioModel::~MotionStudioModel() = default;

QString MotionStudioModel::preference(const char *key) const
{
    return m_preferences.value(QLatin1String(key)).toString();
}

// A missing key and a stored empty text both read as empty, hence the contains() check: an empty
// value set for the first time is still written.
void MotionStudioModel::setPreference(const char *key, const QString &value)
{
    // Each write makes QSettings save the file from the window's thread, flushed to the disk,
    // which a busy disk makes wait hundreds of milliseconds: a visit that restores what is
    // stored writes nothing.
    if (m_preferences.contains(QLatin1String(key)) && preference(key) == value)
        return;
    m_preferences.setValue(QLatin1String(key), value);
}

void MotionStudioModel::setBrief(const MotionBrief &brief)
{
    // An equal brief ends here, so a listener of briefChanged() that sets the same brief again
    // starts no loop.
    if (m_brief == brief)
        return;
    // Compared before m_brief is replaced. The history is read last, because readHistory() takes
    // the project from m_brief.
    const bool projectMoved = m_brief.projectId != brief.projectId;
    m_brief = brief;
    setPreference(briefKey, encoded(m_brief));
    emit briefChanged();
    if (projectMoved)
        reloadHistory();
}

void MotionStudioModel::setNotice(const std::optional<MotionNotice> &notice)
{
    if (assignIfChanged(m_notice, notice))
        emit noticeChanged();
}

void MotionStudioModel::setAnalysis(const std::optional<MotionAnalysis> &analysis)
{
    if (assignIfChanged(m_analysis, analysis))
        emit analysisChanged();
}

void MotionStudioModel::setResult(const std::optional<MotionResult> &result)
{
    if (assignIfChanged(m_result, result))
        emit resultChanged();
}

void MotionStudioModel::setAnswers(const QMap<QString, QString> &answers)
{
    if (assignIfChanged(m_answers, answers))
        emit answersChanged();
}

void MotionStudioModel::setWorking(bool working)
{
    if (assignIfChanged(m_working, working))
        emit workingChanged();
}

void MotionStudioModel::setAnalyzing(bool analyzing)
{
    if (assignIfChanged(m_analyzing, analyzing))
        emit analyzingChanged();
}

void MotionStudioModel::setHistory(const QList<SavedPrompt> &history)
{
    if (assignIfChanged(m_history, history))
        emit historyChanged();
}

QString MotionStudioModel::accountId() const
{
    return preference(accountKey);
}

void MotionStudioModel::setAccountId(const QString &id)
{
    if (accountId() == id && m_preferences.contains(QLatin1String(accountKey)))
        return;
    setPreference(accountKey, id);
    emit accountChanged();
    updateSignedIn();
}

ClaudeModel MotionStudioModel::model() const
{
    return fromRaw<ClaudeModel>(preference(modelKey)).value_or(ClaudeModel::opus);
}

void MotionStudioModel::setModel(ClaudeModel model)
{
    // model() answers opus when nothing is stored, so the first choice of opus looks unchanged;
    // the contains() check still lets it be written.
    if (this->model() == model && m_preferences.contains(QLatin1String(modelKey)))
        return;
    setPreference(modelKey, toRaw(model));
    emit modelChanged();
}

void MotionStudioModel::setProvider(VoiceProvider provider)
{
    changeProvider(provider, ProviderChange::byUser);
}

void MotionStudioModel::changeProvider(VoiceProvider provider, ProviderChange change)
{
    // Stored before the comparison, so that choosing Azure, which the constructor assumes without
    // a preference, is recorded too.
    setPreference(providerKey, toRaw(provider));
    if (m_provider == provider)
        return;
    m_provider = provider;
    emit providerChanged();
    // A restored brief keeps its own voice; only the user's change asks for a new one.
    if (change == ProviderChange::byUser && m_brief.voice) {
        // The empty id marks the voice as still open; voicesLoaded() puts a default from the new
        // provider's list in its place.
        MotionBrief brief = m_brief;
        brief.voice = MotionVoice {.provider = provider};
        setBrief(brief);
    }
    // A key typed for the previous service must not be saved for the new one. The old voices go
    // before restartVoices(), since loadVoices() fetches nothing while a list is present.
    setKeyDraft(QString());
    setVoicesState({.error = m_voiceError});
    restartVoices();
}

std::optional<KelvoProject> MotionStudioModel::project() const
{
    if (!m_brief.projectId)
        return std::nullopt;
    for (const KelvoProject &project : m_projects) {
        if (project.id == *m_brief.projectId)
            return project;
    }
    return std::nullopt;
}

QList<ClaudeCodeAccount> MotionStudioModel::accounts() const
{
    // The single account has an empty id, which is also what accountId() gives when nothing is
    // stored, so account() finds it.
    if (!m_manager)
        return {ClaudeCodeAccount {.id = {}, .name = tr("Default account"), .configDirectory = std::nullopt}};
    return ClaudeCodeAccount::all(m_manager->profiles(), m_manager->store());
}

ClaudeCodeAccount MotionStudioModel::account() const
{
    const QList<ClaudeCodeAccount> all = accounts();
    const QString id = accountId();
    for (const ClaudeCodeAccount &account : all) {
        if (account.id == id)
            return account;
    }
    // A stored id that no account has any more falls back to the first one, so accounts() must
    // return at least one entry.
    return all.first();
}

const MotionAnalysis *MotionStudioModel::current() const
{
    // An analysis of another project counts as none. The pointer leads into m_analysis and must
    // not be kept across setAnalysis().
    if (m_analysis && m_analysis->projectId == m_brief.projectId)
        return &*m_analysis;
    return nullptr;
}

const MotionAnalysis::Idea *MotionStudioModel::idea() const
{
    const MotionAnalysis *analysis = current();
    if (!analysis)
        return nullptr;
    // The brief knows its idea only by title: the first idea whose title equals the brief's kind
    // is taken, and a kind the user has changed finds none.
    for (const MotionAnalysis::Idea &idea : analysis->ideas) {
        if (idea.title == m_brief.kind)
            return &idea;
    }
    return nullptr;
}

MotionVoice MotionStudioModel::defaultVoice() const
{
    // The first fit in listing order wins. A locale must equal the brief's language in full: "de"
    // does not match "de-DE". Without a fit the voice has a provider and an empty id.
    for (const VoiceOption &voice : m_voices) {
        if (voice.locale.isEmpty() || voice.locale == m_brief.language)
            return {.provider = m_provider, .id = voice.id, .name = voice.name, .locale = voice.locale};
    }
    return {.provider = m_provider};
}

VoiceCatalog MotionStudioModel::catalog() const
{
    // Built anew on each call, so that it works with the keys and the Azure configuration of this
    // moment.
    return VoiceCatalog(m_keys, m_azure, m_services.speech, m_services.systemVoices);
}

void MotionStudioModel::load()
{
    MotionBrief brief = m_brief;
    if (std::optional<MotionBrief> stored = decoded<MotionBrief>(preference(briefKey))) {
        brief = *stored;
        brief.answers.clear();
    }
    setAnalysis(decoded<MotionAnalysis>(preference(analysisKey)));
    m_restoring = true;
    // The brief's project is settled once the projects are read.
    if (m_kelvo && m_kelvo->store())
        m_kelvo->readings()->read<ProjectsOverview>(
            this, {.read = &ProjectsOverview::read},
            [this, brief](const ProjectsOverview &overview, Reading reading) { showProjects(overview, reading, brief); });
    else
        showProjects({}, Reading::read, brief);
}

void MotionStudioModel::showProjects(const ProjectsOverview &overview, Reading reading, MotionBrief brief)
{
    // The memory count shows with the projects.
    const bool projectsChanged = assignIfChanged(m_projects, overview.projects);
    // The assignment stands before the || on purpose: the other way round, changed projects would
    // skip it and leave the old count in place. The signal needs this-> because the local variable
    // hides its name.
    if (assignIfChanged(m_stats, overview.stats) || projectsChanged)
        emit this->projectsChanged();
    // The projects can arrive twice, kept ones first and freshly read ones later. Only the first
    // answer takes the restored brief; later ones start from m_brief, so edits made in between
    // survive.
    if (!m_restoring)
        brief = m_brief;
    const bool listed = brief.projectId
        && std::any_of(m_projects.cbegin(), m_projects.cend(), [&](const KelvoProject &p) { return p.id == *brief.projectId; });
    // A brief whose project is no longer listed moves to the first project, or to none when the
    // list is empty.
    if (!listed)
        brief.projectId = m_projects.isEmpty() ? std::nullopt : std::optional<QString>(m_projects.first().id);
    setBrief(brief);
    // Follows setBrief(), because the provider is taken from the voice of the brief now in place.
    if (m_restoring && m_brief.voice)
        changeProvider(m_brief.voice->provider, ProviderChange::restore);
    m_restoring = false;
    // Kept projects do not end the load; loaded() waits for the fresh ones. This read also
    // outdates the one setBrief() starts when the project moved.
    readHistory(reading == Reading::kept ? HistoryRead::loading : HistoryRead::loadEnds);
}

void MotionStudioModel::reloadHistory()
{
    readHistory(HistoryRead::again);
}

void MotionStudioModel::readHistory(HistoryRead read)
{
    if (!m_kelvo || !m_kelvo->store()) {
        // Without a store no answer will come, so the list is emptied and the load ended right
        // here.
        setHistory({});
        if (read == HistoryRead::loadEnds)
            emit loaded();
        return;
    }
    const std::optional<QString> project = m_brief.projectId;
    // Each read captures its own number. With reads 4 and 5 under way the member is 5, so the
    // answer to 4 is dropped whichever comes first.
    const quint64 request = ++m_historyRequest;
    m_kelvo->readings()->read<MotionHistory>(
        this,
        {.read = [project](const KelvoStore &store) { return MotionHistory::read(store, project, historyLimit); },
         .key = project.value_or(QString())},
        [this, project, read, request](const MotionHistory &history, Reading reading) {
            // The last visit's history shows while the studio loads, never over what this
            // visit has shown since; a history of a project left meanwhile is not shown. Only
            // the latest read is shown, and only when the history was not changed here since:
            // an earlier one may have read the memory before an entry was recorded or removed
            // here, and would undo that on the list.
            const bool stale = request != m_historyRequest || (reading == Reading::kept && read == HistoryRead::again);
            if (project == m_brief.projectId && !stale)
                setHistory(history.entries);
            // Not tied to the stale check: a load overtaken by a newer read must still report its
            // end, or a listener would keep waiting for loaded().
            if (read == HistoryRead::loadEnds && reading != Reading::kept)
                emit loaded();
        });
}

void MotionStudioModel::updateSignedIn()
{
    // Has three states: empty while the account's status is unknown, otherwise whether it is
    // logged in.
    std::optional<bool> signedIn;
    if (m_claude) {
        const auto status = m_claude->status().constFind(account().id);
        if (status != m_claude->status().cend())
            signedIn = status->loggedIn;
    }
    if (assignIfChanged(m_claudeSignedIn, signedIn))
        emit claudeSignedInChanged();
}

void MotionStudioModel::signIn(const ClaudeCodeAccount &account)
{
    if (!m_claude)
        return;
    try {
        m_claude->signIn(account);
        setNotice(MotionNotice {tr("Sign in in a terminal"),
                                tr("Follow the steps in the browser, then come back: Kelvo AI checks again by itself."),
                                KelvoTone::info});
    } catch (const std::exception &error) {
        setNotice(MotionNotice {tr("Could not start Claude Code"), errorText(error),
                                KelvoTone::error});
    }
}

void MotionStudioModel::checkSignInAgain()
{
    if (m_claude)
        m_claude->refresh(accounts(), ClaudeAccountsModel::Refresh::force);
}

void MotionStudioModel::record(const MotionResult &result, const MotionBrief &brief)
{
    // Nothing can be stored here, and reloadHistory() empties the list.
    if (!m_kelvo || !m_kelvo->store()) {
        reloadHistory();
        return;
    }
    whenFinished(this, MotionHistoryRecord::save(*m_kelvo, result, brief), [this](QFuture<SavedPrompt> done) {
        // The new entry is listed as soon as it is stored; the history read again follows it.
        try {
            const SavedPrompt saved = done.result();
            // Without a project the list covers all projects and takes any entry. Otherwise the
            // project may have changed while the plan was being stored, and the entry would land
            // in the wrong list.
            if (!m_brief.projectId || saved.projectId == m_brief.projectId) {
                QList<SavedPrompt> history = m_history;
                history.prepend(saved);
                setHistory(history.mid(0, historyLimit));
            }
        } catch (const std::exception &) {
            // Said by the hub; the plan is on screen all the same.
        }
        // Runs after a failed save too. Its new request number keeps earlier reads, which may lack
        // the entry, off the list.
        reloadHistory();
    });
}

void MotionStudioModel::applyIdea(const MotionAnalysis::Idea &idea)
{
    if (const MotionAnalysis *analysis = current())
        apply(*analysis, idea);
}

void MotionStudioModel::apply(const MotionAnalysis &analysis, const MotionAnalysis::Idea &idea)
{
    // Changes a copy and sets it once, so listeners see the idea and the filtered assets in one
    // briefChanged().
    MotionBrief brief = m_brief;
    analysis.apply(idea, brief);
    const std::optional<KelvoProject> project = this->project();
    brief.assets = ProjectFolder::inside(project ? project->rootPath.value_or(QString()) : QString(), brief.assets);
    setBrief(brief);
}

// Names what a voice list depends on, for example "azure|false" while the catalog is not ready for
// Azure and "azure|true" once it is.
QString MotionStudioModel::voiceTask() const
{
    return toRaw(m_provider) + (catalog().isReady(m_provider) ? QStringLiteral("|true") : QStringLiteral("|false"));
}

void MotionStudioModel::restartVoices()
{
    if (m_voiceTask == voiceTask())
        return;
    // Outdates an answer still under way. The loading flag is cleared along with it, or
    // loadVoices() would take that request for a running one and not start.
    ++m_voiceRequest;
    setVoicesState({.voices = m_voices, .error = m_voiceError});
    loadVoices();
}

void MotionStudioModel::setVoicesState(const VoicesState &state)
{
    // Compared before the members are overwritten; one signal covers list, flag and error.
    const bool changed =
        m_voices != state.voices || m_loadingVoices != state.loading || m_voiceError != state.error;
    m_voices = state.voices;
    m_loadingVoices = state.loading;
    m_voiceError = state.error;
    if (changed)
        emit voicesChanged();
}

void MotionStudioModel::loadVoices()
{
    // Noted even when nothing is fetched below, so restartVoices() compares with the state last
    // tried and starts once the provider becomes ready.
    m_voiceTask = voiceTask();
    const VoiceCatalog catalog = this->catalog();
    if (!catalog.isReady(m_provider) || !m_voices.isEmpty() || m_loadingVoices)
        return;
    const int request = ++m_voiceRequest;
    const VoiceProvider provider = m_provider;
    setVoicesState({.voices = m_voices, .loading = true, .error = m_voiceError});
    handedTo(this, catalog.voices(provider)).then([this, request, provider](QFuture<QList<VoiceOption>> future) {
        if (request != m_voiceRequest)
            return;
        try {
            voicesLoaded(provider, future.result());
        } catch (const std::exception &error) {
            // The list ends up empty and no longer loading, which lets a later loadVoices() try
            // again.
            setVoicesState({.error = errorText(error)});
        }
    });
}

void MotionStudioModel::voicesLoaded(VoiceProvider provider, const QList<VoiceOption> &voices)
{
    if (provider != m_provider) {
        setVoicesState({.voices = m_voices, .error = m_voiceError});
        return;
    }
    // Set before defaultVoice(), which picks from m_voices. Only a voice with an empty id is
    // replaced; one that was chosen or restored with an id stays.
    setVoicesState({.voices = voices});
    if (m_brief.voice && m_brief.voice->id.isEmpty()) {
        MotionBrief brief = m_brief;
        brief.voice = defaultVoice();
        setBrief(brief);
    }
}
