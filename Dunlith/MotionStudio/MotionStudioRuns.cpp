// The two Claude Code runs of the studio: designing the video and analysing the project.
#include "MotionStudio/MotionStudioModel.h"

#include "Accounts/ClaudeAccountsModel.h"
#include "Base/KelvoError.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Motion/ClaudeMotionAnalyzer.h"
#include "Motion/ClaudeMotionEngine.h"
#include "Motion/LocalMotionEngine.h"
#include "Motion/MotionQualityGates.h"
#include "Motion/MotionWorkspace.h"
#include "MotionStudio/MotionHistoryRecord.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>

namespace {

const char *const elevenLabsKey = "ELEVENLABS_API_KEY";

// Holds either a value or a failure. The failure text may be empty, so test whether it is set, not
// what it says.
template <typename T>
struct Outcome
{
    std::optional<T> value;
    std::optional<QString> failure;
};

template <typename T>
Outcome<T> outcomeOf(QFuture<T> &future)
{
    // result() throws again whatever the run threw, which turns a failed run into text here. It
    // would block on an unfinished future; both callers pass one that has already finished.
    try {
        return {future.result(), std::nullopt};
    } catch (const std::exception &error) {
        return {std::nullopt, errorText(error)};
    } catch (...) {
        return {std::nullopt, QString()};
    }
}

// Both ends of an analysis run, with the studio open or left, store this same form under
// analysisKey.
QString analysisText(const MotionAnalysis &analysis)
{
    return QString::fromUtf8(QJsonDocument(analysis.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace

// Checks the brief, prepares the draft and a local fallback, then starts the run and returns. The
// outcome arrives later in generationFinished(), or goes straight to the history when the studio
// has been left.
void MotionStudioModel::generate()
{
    // No voice at all means the voiceover is off and passes; only a voice without an id stops
    // here. Both checks come before any state changes, so the shown plan and its answers survive a
    // refusal.
    if (m_brief.voice && m_brief.voice->id.isEmpty()) {
        setNotice(MotionNotice {tr("Pick a voice"), tr("Choose a voice, or turn the voiceover off."), KelvoTone::warning});
        return;
    }
    if (m_brief.musicSource == MusicSource::elevenLabs && !m_keys.value(QLatin1String(elevenLabsKey))) {
        setNotice(MotionNotice {tr("Add your ElevenLabs key"),
                                tr("ElevenLabs Music needs it, or pick another music source."), KelvoTone::warning});
        return;
    }
    setWorking(true);
    setEditing(false);
    // The answers belong to the previous plan. regenerateWithAnswers() has copied them into the
    // brief by now.
    setAnswers({});

    KelvoStore *store = m_kelvo ? m_kelvo->store() : nullptr;
    LocalMotionEngine::Draft draft;
    try {
        draft = LocalMotionEngine::draft(m_brief, store);
    } catch (const std::exception &error) {
        setWorking(false);
        setNotice(MotionNotice {tr("Could not read the project memory"), errorText(error),
                                KelvoTone::error});
        return;
    }
    // Made before the run starts, so it matches the brief being sent. If it cannot be made the run
    // still goes ahead, and a failure then has no plan to show.
    std::optional<MotionResult> fallback;
    try {
        fallback = LocalMotionEngine::generate(m_brief, store);
    } catch (const std::exception &) {
        fallback.reset();
    }
    const std::optional<QString> root = draft.project ? draft.project->rootPath : std::nullopt;
    const ClaudeMotionEngine engine(model(), MotionWorkspace::readable(root, m_brief), account().configDirectory,
                                   m_services.language, m_services.run, m_services.clock);
    // The user may edit m_brief while the run is under way; the plan must be recorded with the
    // brief it was designed from.
    const MotionBrief brief = m_brief;
    // The continuation hangs on the application object instead of this model, so it still runs
    // after the model is destroyed. The QPointer then reads null and selects the path without a
    // studio.
    QFuture<MotionResult> run =
        engine.generate(draft.text, draft.memoryUsed, MotionQualityGates::markdown(brief), brief.pace);
    // The run outlives the studio when the user leaves it: its plan is kept all the same.
    run.then(QCoreApplication::instance(),
             [self = QPointer(this), kelvo = m_kelvo, fallback, brief](QFuture<MotionResult> future) {
                 const Outcome<MotionResult> outcome = outcomeOf(future);
                 if (self) {
                     self->generationFinished(outcome.value ? &*outcome.value : nullptr, outcome.failure, fallback,
                                              brief);
                     return;
                 }
                 // The sign-in test comes first, as in generationFinished(), so a text that
                 // matches both counts as a sign-in error and the fallback is kept.
                 const bool limited = outcome.failure && !ClaudeCodeCLI::isSignInError(*outcome.failure)
                     && ClaudeCodeCLI::isLimitError(*outcome.failure);
                 // Claude's plan if there is one, nothing after a limit, otherwise the fallback.
                 const std::optional<MotionResult> kept = outcome.value ? outcome.value : limited ? std::nullopt : fallback;
                 if (kept && kelvo && kelvo->store())
                     MotionHistoryRecord::save(*kelvo, *kept, brief);
             });
}

// A null `result` means the run failed and `failure` tells why. Both paths end by leaving the
// working state and recording the plan on show, if there is one.
void MotionStudioModel::generationFinished(const MotionResult *result, const std::optional<QString> &failure,
                                           const std::optional<MotionResult> &fallback, const MotionBrief &brief)
{
    if (result) {
        setResult(*result);
        setNotice(std::nullopt);
        setWorking(false);
        record(*result, brief);
        return;
    }
    // Replaces the earlier plan even when there is no fallback, so a failed run does not leave an
    // old plan looking like its answer.
    setResult(fallback);
    const QString text = failure.value_or(QString());
    const QString instead = tr("Showing the brief as the prompt instead, without a storyboard.");
    if (ClaudeCodeCLI::isSignInError(text)) {
        // Only a sign-in error says something about the account; other failures leave the known
        // state as it was.
        if (assignIfChanged(m_claudeSignedIn, std::optional<bool>(false)))
            emit claudeSignedInChanged();
        setNotice(MotionNotice {tr("Claude Code isn't connected"), instead, KelvoTone::warning});
    } else if (ClaudeCodeCLI::isLimitError(text)) {
        // Takes the fallback back, which also keeps it out of the history through the m_result
        // test at the end.
        setResult(std::nullopt);
        limitReached(text);
    } else {
        setNotice(MotionNotice {tr("Claude: %1").arg(text), instead, KelvoTone::warning});
    }
    setWorking(false);
    if (m_result)
        record(*m_result, brief);
}

void MotionStudioModel::analyze(const QString &customIdea)
{
    LocalMotionEngine::AnalysisContext context;
    // The context is read before the analysing state is set, so a failure here has no state to
    // undo.
    try {
        context = LocalMotionEngine::analysisContext(m_brief.projectId, customIdea, m_kelvo ? m_kelvo->store() : nullptr);
    } catch (const std::exception &error) {
        setNotice(MotionNotice {tr("Could not read the project memory"), errorText(error),
                                KelvoTone::error});
        return;
    }
    setAnalyzing(true);
    const ClaudeMotionAnalyzer analyzer(model(), context.root, account().configDirectory, m_services.run,
                                        m_services.clock);
    // Remembered for the end of the run, since the user may have moved to another project by then.
    const std::optional<QString> projectId = m_brief.projectId;
    QFuture<MotionAnalysis> run = analyzer.analyze(context.text, projectId, m_services.language);
    // The preferences are held through a QPointer because this continuation can run after the
    // studio, and even the settings object, is gone.
    run.then(QCoreApplication::instance(), [self = QPointer(this), preferences = QPointer(&m_preferences),
                                            projectId](QFuture<MotionAnalysis> future) {
        const Outcome<MotionAnalysis> outcome = outcomeOf(future);
        if (self) {
            self->analysisFinished(outcome.value ? &*outcome.value : nullptr, outcome.failure, projectId);
            return;
        }
        // Left before the answer came: the analysis waits for the next visit.
        if (outcome.value && preferences)
            preferences->setValue(QLatin1String(analysisKey), analysisText(*outcome.value));
    });
}

void MotionStudioModel::analysisFinished(const MotionAnalysis *analysis, const std::optional<QString> &failure,
                                         const std::optional<QString> &projectId)
{
    if (analysis) {
        setAnalysis(*analysis);
        setPreference(analysisKey, analysisText(*analysis));
        // The analysis is kept either way, but its first idea fills the brief only if the project
        // is still the same. A run for project A that ends while B is chosen leaves B's brief
        // untouched.
        if (!analysis->ideas.isEmpty() && m_brief.projectId == projectId)
            apply(*analysis, analysis->ideas.first());
        setNotice(std::nullopt);
        setAnalyzing(false);
        return;
    }
    const QString text = failure.value_or(QString());
    if (ClaudeCodeCLI::isSignInError(text)) {
        if (assignIfChanged(m_claudeSignedIn, std::optional<bool>(false)))
            emit claudeSignedInChanged();
        // Here the sign-in state set above carries the failure, so no notice repeats it.
        setNotice(std::nullopt);
    } else if (ClaudeCodeCLI::isLimitError(text)) {
        limitReached(text);
    } else {
        setNotice(MotionNotice {tr("The analysis failed"), text, KelvoTone::error});
    }
    setAnalyzing(false);
}

// The notice appears only once the accounts have been refreshed, because the advice depends on
// which of them still has room. Until then the previous notice stays.
void MotionStudioModel::limitReached(const QString &message)
{
    if (!m_claude)
        return;
    // Taken now, so the notice names the account that hit the limit even if another is chosen
    // during the refresh.
    const ClaudeCodeAccount chosen = account();
    const QFuture<void> refreshed = m_claude->refresh(accounts(), ClaudeAccountsModel::Refresh::force);
    handedTo(this, refreshed).then([this, chosen, message]() {
        // The accounts model may have gone away while the refresh ran.
        if (!m_claude)
            return;
        const std::optional<ClaudeCodeAccount> other = m_claude->available(accounts(), chosen);
        const QString hint = other
            ? tr("Switch to %1 in Claude account, then try again.").arg(m_claude->displayName(*other))
            : tr("Connect another account in Claude account, or wait for the reset.");
        setNotice(MotionNotice {tr("%1 reached its limit").arg(m_claude->displayName(chosen)),
                                message + QLatin1Char('\n') + hint, KelvoTone::warning});
    });
}
