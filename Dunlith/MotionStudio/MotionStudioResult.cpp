// The shown plan (its prompt, the answers to its questions, the build) and the history.
#include "MotionStudio/MotionStudioModel.h"

#include "Base/KelvoError.h"
#include "Accounts/ClaudeAccountsModel.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Motion/MotionHistoryEntry.h"
#include "Motion/MotionWorkspace.h"
#include "Motion/SpeechKeyFiles.h"
#include "MotionStudio/MotionHistoryRecord.h"
#include "Platform/AppPaths.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/Terminal.h"

// Counts come from the statistics read along with the projects, so a memory added later shows only
// after the next reading. An id absent from m_stats gives a default-constructed entry, and value()
// does not insert one.
qint64 MotionStudioModel::memoryCount() const
{
    const std::optional<KelvoProject> project = this->project();
    return project ? m_stats.value(project->id).memories : 0;
}

void MotionStudioModel::setEditing(bool editing)
{
    if (assignIfChanged(m_editing, editing))
        emit editingChanged();
}

// Changes only the plan held in m_result, which is also the text build() hands to Claude Code.
// Without a plan there is nothing to edit and the call does nothing.
void MotionStudioModel::editPrompt(const QString &prompt)
{
    if (!m_result || m_result->prompt == prompt)
        return;
    m_result->prompt = prompt;
    emit resultChanged();
}

void MotionStudioModel::setAnswer(const QString &question, const QString &answer)
{
    // The contains() test matters for an empty answer: value() gives an empty string for an
    // unknown question too, so without the test a first empty answer would look unchanged and not
    // be stored.
    if (m_answers.contains(question) && m_answers.value(question) == answer)
        return;
    m_answers.insert(question, answer);
    emit answersChanged();
}

bool MotionStudioModel::hasAnswers() const
{
    // An emptied answer stays in the map but does not count: {"Length?": ""} gives false.
    return std::any_of(m_answers.cbegin(), m_answers.cend(), [](const QString &answer) { return !answer.isEmpty(); });
}

void MotionStudioModel::regenerateWithAnswers()
{
    // Answers already in the brief stay unless the same question is answered again, and empty ones
    // are skipped. With {A: "x"} in the brief and {A: "", B: "y"} typed, the new brief carries {A:
    // "x", B: "y"}.
    MotionBrief brief = m_brief;
    for (auto answer = m_answers.cbegin(); answer != m_answers.cend(); ++answer) {
        if (!answer.value().isEmpty())
            brief.answers.insert(answer.key(), answer.value());
    }
    // Must come before generate(), which reads m_brief and clears m_answers once its checks pass.
    setBrief(brief);
    generate();
}

void MotionStudioModel::build()
{
    if (!m_result)
        return;
    const std::optional<KelvoProject> project = this->project();
    // The clock seam lets a caller fix the time that goes into the folder; otherwise it is the
    // current UTC time.
    const QDateTime now = m_services.clock ? m_services.clock() : QDateTime::currentDateTimeUtc();
    const QString folder = MotionWorkspace::folder(project ? std::optional(project->name) : std::nullopt, m_brief.kind, now);
    QString script;
    // A failure while preparing the workspace ends here, before a terminal is opened or the
    // activity is written.
    try {
        script = MotionWorkspace::launch(m_result->prompt, folder,
                                         MotionWorkspace::readable(project ? project->rootPath : std::nullopt, m_brief),
                                         account().configDirectory, SpeechKeyFiles::motionKeys());
    } catch (const std::exception &error) {
        setNotice(MotionNotice {tr("Could not start Claude Code"), errorText(error),
                                KelvoTone::error});
        return;
    }
    // Success is reported only once a terminal really started on the script.
    if (!Terminal::openScript(script)) {
        setNotice(MotionNotice {tr("Could not start Claude Code"),
                                tr("No terminal could be started. Run %1 yourself.").arg(AppPaths::abbreviatingHome(script)),
                                KelvoTone::error});
        return;
    }
    if (m_kelvo && m_kelvo->store()) {
        // The build runs all the same when the line cannot be written; the hub says so.
        m_kelvo->writeReporting(tr("The video went to Claude Code, but its sending is not in the activity."),
                                [projectId = m_brief.projectId,
                                 line = QStringLiteral("Motion video sent to Claude Code: ") + m_result->title](KelvoStore &store) {
                                    store.logActivity(projectId, std::nullopt, QStringLiteral("prompt_sent"), line);
                                });
    }
    setNotice(MotionNotice {tr("Starting Claude Code (Opus)"),
                            tr("A terminal opens in %1. The video renders there.").arg(AppPaths::abbreviatingHome(folder)),
                            KelvoTone::success});
}

void MotionStudioModel::setShowHistory(bool show)
{
    if (assignIfChanged(m_showHistory, show))
        emit showHistoryChanged();
}

// Puts a stored plan back on show together with the brief it was designed from. An entry that
// cannot be decoded changes nothing, and one without a brief replaces the plan but leaves the
// current brief alone.
void MotionStudioModel::open(const SavedPrompt &entry)
{
    const std::optional<MotionHistoryEntry> decoded = MotionHistoryEntry::decode(entry.result);
    if (!decoded)
        return;
    if (decoded->brief) {
        MotionBrief brief = *decoded->brief;
        // The old answers are dropped so that the next generate() does not silently carry them
        // into a new design.
        brief.answers.clear();
        setBrief(brief);
        if (brief.voice)
            changeProvider(brief.voice->provider, ProviderChange::restore);
    }
    setResult(decoded->result);
    setAnswers({});
    setEditing(false);
    setNotice(std::nullopt);
    setShowHistory(false);
}

void MotionStudioModel::remove(const SavedPrompt &entry)
{
    if (m_kelvo && m_kelvo->store()) {
        // The id is copied into the task, because the deletion may run after `entry` is gone.
        const QFuture<void> removed =
            m_kelvo->writeReporting(tr("The video plan “%1” was not deleted from the history.").arg(entry.request),
                                    [id = entry.id](KelvoStore &store) { store.deletePrompt(id); });
        // The history read again once it is done shows what the memory holds.
        whenFinished(this, removed, [this](const QFuture<void> &) { reloadHistory(); });
    }
    // Gone from the list at once, and from a reading that was on its way.
    ++m_historyRequest;
    // `entry` may be a row of m_history itself. Removing from a copy detaches it, so the id
    // compared in the predicate stays readable until setHistory() replaces the list.
    QList<SavedPrompt> history = m_history;
    history.removeIf([&](const SavedPrompt &kept) { return kept.id == entry.id; });
    setHistory(history);
}
