#pragma once

#include "Accounts/ClaudeCodeAccount.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/SavedPrompt.h"
#include "MemoryHub/KeptReadings.h"
#include "Motion/MotionAnalysis.h"
#include "Motion/MotionBrief.h"
#include "Motion/MotionResult.h"
#include "MotionStudio/MotionNotice.h"
#include "Projects/ProjectsOverview.h"
#include "Prompts/ClaudeModel.h"
#include "Prompts/ClaudePrintRun.h"
#include "Speech/AzureSpeechConfig.h"
#include "Speech/MotionKeys.h"
#include "Speech/VoiceCatalog.h"
#include "Speech/VoiceOption.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClaudeAccountsModel;
class KelvoHub;
class ProfileManager;
class QSettings;

// The motion studio's seams; the defaults reach the real tool and services.
struct MotionStudioServices
{
    // Runs the `claude` tool for the design and the analysis; empty: the tool itself on
    // the chosen account.
    ClaudeRunFunction run {};
    SpeechEndpoints speech = SpeechEndpoints::publicServices();
    SystemVoices systemVoices {};
    std::function<QDateTime()> clock {};
    // The interface language, "en" or "fr": the language Claude answers in.
    QString language = QStringLiteral("en");
    // Plays a voice sample (MP3 or WAV bytes) in place of the one playing; the future fails
    // with the player's description when the sample cannot be played. None: silent.
    std::function<QFuture<void>(const QByteArray &audio)> playPreview {};
};

// The motion studio's state: the brief and the project's analysis, the designed video and
// the answers to its questions, the runs that design and analyse, the voices of the chosen
// speech service, the history of designed videos and the one notice. Made afresh each time
// the studio is shown; the brief, the analysis and three choices live in the preferences,
// the history in the memory database. Main thread only; every change signal fires only on a
// real change.
class MotionStudioModel : public QObject
{
    Q_OBJECT

public:
    using Services = MotionStudioServices;

    static constexpr const char *accountKey = "motionAccount";
    static constexpr const char *briefKey = "motionBrief.v2";
    static constexpr const char *analysisKey = "motionAnalysis";
    static constexpr const char *modelKey = "motionModel";
    static constexpr const char *providerKey = "motionVoiceProvider";
    // History rows listed, newest first.
    static constexpr int historyLimit = 30;

    // The brief, the analysis and the choices are kept in `preferences`, which outlives the model.
    MotionStudioModel(KelvoHub *kelvo, ProfileManager *manager, ClaudeAccountsModel *claude, QSettings &preferences,
                      Services services = {}, QObject *parent = nullptr);
    ~MotionStudioModel() override;

    const MotionBrief &brief() const { return m_brief; }
    // Every edit of the brief; stored at once.
    void setBrief(const MotionBrief &brief);
    const std::optional<MotionAnalysis> &analysis() const { return m_analysis; }
    const QList<KelvoProject> &projects() const { return m_projects; }
    const std::optional<MotionResult> &result() const { return m_result; }
    const QMap<QString, QString> &answers() const { return m_answers; }
    bool working() const { return m_working; }
    bool analyzing() const { return m_analyzing; }
    bool editing() const { return m_editing; }
    const std::optional<MotionNotice> &notice() const { return m_notice; }
    void setNotice(const std::optional<MotionNotice> &notice);
    // The chosen account's sign-in: unknown, signed in or not.
    std::optional<bool> claudeSignedIn() const { return m_claudeSignedIn; }
    const QList<SavedPrompt> &history() const { return m_history; }
    const std::optional<AzureSpeechConfig> &azure() const { return m_azure; }
    const MotionKeys &keys() const { return m_keys; }
    const QList<VoiceOption> &voices() const { return m_voices; }
    bool loadingVoices() const { return m_loadingVoices; }
    const std::optional<QString> &voiceError() const { return m_voiceError; }

    QString accountId() const;
    void setAccountId(const QString &id);
    ClaudeModel model() const;
    void setModel(ClaudeModel model);
    VoiceProvider provider() const { return m_provider; }
    // The user's choice of service: the brief's voice becomes an unpicked voice of it.
    void setProvider(VoiceProvider provider);

    // The brief's project; none without one or when it is not listed.
    std::optional<KelvoProject> project() const;
    // The chosen account, or the default account when it is gone.
    ClaudeCodeAccount account() const;
    QList<ClaudeCodeAccount> accounts() const;
    // The analysis when it belongs to the brief's project.
    const MotionAnalysis *current() const;
    // The idea of the current analysis the brief came from.
    const MotionAnalysis::Idea *idea() const;
    // The first loaded voice for the brief's language, else an unpicked voice.
    MotionVoice defaultVoice() const;
    VoiceCatalog catalog() const;

    // Restores the stored brief and analysis, lists the projects, settles the project and the
    // voice service, reads the history: the memory off the window's thread, what the last
    // visit read showing until then. loaded() once read.
    void load();
    // Reads the history of the brief's project again, off the window's thread.
    void reloadHistory();
    // Reads the service's voices once it is usable and while none are loaded.
    void loadVoices();
    // Opens the account's sign-in in a terminal and says so.
    void signIn(const ClaudeCodeAccount &account);
    // Reads every account's sign-in again.
    void checkSignInAgain();
    // Keeps a designed video in the history and reads the history again.
    void record(const MotionResult &result, const MotionBrief &brief);
    // Fills the brief from an idea of the current analysis; only asset paths inside the
    // project's folder are kept.
    void applyIdea(const MotionAnalysis::Idea &idea);

    // Designs the video through Claude Code; falls back to the brief as the prompt.
    void generate();
    // Asks Claude Code for video ideas for the brief's project; `customIdea` may be empty.
    void analyze(const QString &customIdea);
    // Names the account that hit its limit and another account to switch to.
    void limitReached(const QString &message);

    // The speech-service key entry: what is typed, saved, removed; a spoken sample.
    const QString &keyDraft() const { return m_keyDraft; }
    void setKeyDraft(const QString &text);
    const QString &regionDraft() const { return m_regionDraft; }
    void setRegionDraft(const QString &text);
    void saveKey(VoiceProvider provider);
    void removeKey(VoiceProvider provider);
    const QString &previewText() const { return m_previewText; }
    void setPreviewText(const QString &text);
    bool previewing() const { return m_previewing; }
    void preview(const std::optional<VoiceOption> &voice);

    // The project's memories that are not archived, as last read with the projects; 0
    // without a store or a project.
    qint64 memoryCount() const;

    // The shown plan: its prompt edited in place (the history keeps the generated one),
    // the answers to its questions, regenerating with them, building it in a terminal.
    void setEditing(bool editing);
    void editPrompt(const QString &prompt);
    void setAnswer(const QString &question, const QString &answer);
    bool hasAnswers() const;
    void regenerateWithAnswers();
    void build();

    // The history card: open or closed, reopening and deleting an entry.
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool show);
    void open(const SavedPrompt &entry);
    void remove(const SavedPrompt &entry);

signals:
    void briefChanged();
    void analysisChanged();
    void projectsChanged();
    void resultChanged();
    void answersChanged();
    void workingChanged();
    void analyzingChanged();
    void editingChanged();
    void noticeChanged();
    void claudeSignedInChanged();
    void historyChanged();
    void accountChanged();
    void modelChanged();
    void providerChanged();
    void voicesChanged();
    void keysChanged();
    void keyDraftChanged();
    void previewChanged();
    void showHistoryChanged();
    // What load() reads of the memory (the projects, then the history) has been read.
    void loaded();

private:
    enum class ProviderChange { byUser, restore };
    // What a history read is for: the load, the one that ends it, or a later read.
    enum class HistoryRead { loading, loadEnds, again };

    QString preference(const char *key) const;
    void setPreference(const char *key, const QString &value);
    void changeProvider(VoiceProvider provider, ProviderChange change);
    void setAnalysis(const std::optional<MotionAnalysis> &analysis);
    void showProjects(const ProjectsOverview &overview, Reading reading, MotionBrief brief);
    void readHistory(HistoryRead read);
    void setResult(const std::optional<MotionResult> &result);
    void setAnswers(const QMap<QString, QString> &answers);
    void setWorking(bool working);
    void setAnalyzing(bool analyzing);
    void setHistory(const QList<SavedPrompt> &history);
    void updateSignedIn();
    void keysStored();
    void setPreviewing(bool previewing);
    void previewEnded(QFuture<void> played);
    void previewFailed(const std::exception &error);
    void restartVoices();
    QString voiceTask() const;
    void voicesLoaded(VoiceProvider provider, const QList<VoiceOption> &voices);
    struct VoicesState
    {
        QList<VoiceOption> voices {};
        bool loading = false;
        std::optional<QString> error {};
    };
    void setVoicesState(const VoicesState &state);
    void apply(const MotionAnalysis &analysis, const MotionAnalysis::Idea &idea);
    void generationFinished(const MotionResult *result, const std::optional<QString> &failure,
                            const std::optional<MotionResult> &fallback, const MotionBrief &brief);
    void analysisFinished(const MotionAnalysis *analysis, const std::optional<QString> &failure,
                          const std::optional<QString> &projectId);

    QPointer<KelvoHub> m_kelvo;
    QPointer<ProfileManager> m_manager;
    QPointer<ClaudeAccountsModel> m_claude;
    Services m_services;
    QSettings &m_preferences;

    MotionBrief m_brief;
    std::optional<MotionAnalysis> m_analysis;
    QList<KelvoProject> m_projects;
    // The projects' statistics read with them: their memory counts.
    QHash<QString, KelvoStore::ProjectStats> m_stats;
    // From load() until the projects arrive: the stored brief is settled then.
    bool m_restoring = false;
    std::optional<MotionResult> m_result;
    QMap<QString, QString> m_answers;
    bool m_working = false;
    bool m_analyzing = false;
    bool m_editing = false;
    std::optional<MotionNotice> m_notice;
    std::optional<bool> m_claudeSignedIn;
    QList<SavedPrompt> m_history;
    // Counts the history reads asked for and the changes made to it here: a read's answer is
    // shown only while no later read was asked for and the history was not changed since.
    quint64 m_historyRequest = 0;
    std::optional<AzureSpeechConfig> m_azure;
    MotionKeys m_keys;
    VoiceProvider m_provider = VoiceProvider::azure;
    QList<VoiceOption> m_voices;
    bool m_loadingVoices = false;
    std::optional<QString> m_voiceError;
    // The service and readiness the voice list was asked for; a change asks again.
    QString m_voiceTask;
    // Counts voice requests; an answer to an older request is dropped.
    int m_voiceRequest = 0;
    QString m_keyDraft;
    QString m_regionDraft;
    QString m_previewText;
    bool m_previewing = false;
    bool m_showHistory = false;
};
