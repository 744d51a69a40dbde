#pragma once

#include "Accounts/ClaudeCodeAccount.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"
#include "KelvoCore/SavedPrompt.h"
#include "Keyring/KeychainItemStore.h"
#include "MemoryHub/KeptReadings.h"
#include "PromptEngineer/PromptNotice.h"
#include "PromptEngineer/PromptSendTarget.h"
#include "Prompts/AnthropicPromptEngine.h"
#include "Prompts/ClaudePrintRun.h"
#include "Prompts/PromptEngineChoice.h"
#include "Prompts/PromptRequest.h"
#include "Prompts/PromptResult.h"
#include "Projects/ProjectsOverview.h"
#include "Shell/Model/AppEnvironment.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

struct Profile;
class KelvoStore;

// The state of the prompt engineer page and what it does, without widgets: the request
// form, generation with the local and the AI engines, the API key in the keyring, the
// result on show, saved prompts, copying and sending. Main thread only. Work that ends
// later (an AI run, a keyring job) reaches only a living model.
class PromptEngineerModel : public QObject
{
    Q_OBJECT

public:
    // What the model needs of the desktop; tests put their own.
    struct Seams
    {
        QUrl anthropicBaseAddress = AnthropicPromptEngine::defaultBaseAddress();
        // Opens an address in the default browser.
        std::function<void(const QUrl &)> openUrl {};
        // Puts a text on the clipboard.
        std::function<void(const QString &)> copyText {};
        // Starts Claude Desktop without an account folder; none when it is not installed.
        std::function<bool()> claudeDesktopInstalled {};
        std::function<void()> startClaudeDesktop {};
        // The `claude` runner for an account's configuration folder.
        std::function<ClaudeRunFunction(const std::optional<QString> &configDirectory)> claudeRunner {};
        KeychainItemStore apiKeyItem = KeychainItemStore::anthropicKey();
        // Numbers are grouped for the interface language.
        QLocale locale {};
    };

    // Saved prompts listed, newest first.
    static constexpr int savedListLength = 20;

    PromptEngineerModel(const AppEnvironment &environment, Seams seams, QObject *parent = nullptr);
    ~PromptEngineerModel() override;

    // Loading

    // Projects, the selection (a project another page asked for is taken once), the saved
    // prompts, and a refresh of the memory server's registrations. The memory is read off
    // the window's thread, what the last visit read showing until then; loaded() once read.
    void load();
    // The 20 newest saved prompts of the selected project (all projects without one),
    // motion studio rows left out, read again off the window's thread.
    void reloadSaved();

    // The form

    const QList<KelvoProject> &projects() const { return m_projects; }
    const std::optional<QString> &projectID() const { return m_projectID; }
    void setProjectID(const std::optional<QString> &id);
    std::optional<KelvoProject> project() const;
    // The selected project's memories, archived ones left out, as last read with the
    // projects; 0 without a store.
    qint64 memoryCount() const;
    // The selected project's folder with the home folder written "~" ("~/Code/shop"); none
    // without a project or a folder.
    std::optional<QString> projectFolderText() const;

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    PromptMode mode() const { return m_mode; }
    void setMode(PromptMode mode);
    PromptTarget target() const { return m_target; }
    void setTarget(PromptTarget target);
    PromptEngineChoice engine() const;
    void setEngine(PromptEngineChoice engine);
    ClaudeModel model() const;
    void setModel(ClaudeModel model);
    QString accountId() const;
    void setAccountId(const QString &id);

    // Whether the memory server is connected to the kind of client the target names.
    bool mcpAvailable() const;
    QList<ClaudeCodeAccount> accounts() const;
    // The account of the Claude Code engine: the stored one, else the default.
    ClaudeCodeAccount account() const;
    // Generate is offered for a request with visible text while nothing runs.
    bool canGenerate() const;

    // The Anthropic API key

    // The key as last read or saved; none until read and when there is none.
    const std::optional<QString> &apiKey() const { return m_apiKey; }
    const QString &keyDraft() const { return m_keyDraft; }
    void setKeyDraft(const QString &draft);
    bool canSaveKey() const;
    // A keyring write is running (Save stays disabled meanwhile).
    bool savingKey() const { return m_savingKey; }
    void saveKey();
    void removeKey();

    // Generation and the result

    // Makes the local engine's draft away from the window's thread, then shows it or hands it
    // to the AI engine; working() from the call until the result shows. Does nothing while a
    // generation runs.
    void generate();
    const std::optional<PromptResult> &result() const { return m_result; }
    // Replaces the result on show (the editor writes the prompt through it).
    void setResult(const PromptResult &result);
    const std::optional<PromptRequest> &lastRequest() const { return m_lastRequest; }
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    bool working() const { return m_working; }

    const std::optional<PromptNotice> &toast() const { return m_toast; }
    void setToast(const std::optional<PromptNotice> &toast);

    // Output

    const QList<SavedPrompt> &saved() const { return m_saved; }
    QList<PromptSendTarget> sendTargets();
    void copy();
    void save();
    void open(const SavedPrompt &entry);
    void remove(const SavedPrompt &entry);
    void send(const Profile &account);

signals:
    void projectsChanged();
    void projectIDChanged();
    void textChanged();
    void modeChanged();
    void targetChanged();
    void engineChanged();
    void modelChanged();
    void accountIdChanged();
    void apiKeyChanged();
    void keyDraftChanged();
    void savingKeyChanged();
    void resultChanged();
    void editingChanged();
    void workingChanged();
    void toastChanged();
    void savedChanged();
    // A saved prompt became the request and the result on show.
    void savedPromptOpened();
    // What load() reads of the memory (the projects, then the saved prompts) has been read.
    void loaded();

private:
    // The saved prompts of one project (of every project without one), as read.
    struct SavedList
    {
        QList<SavedPrompt> prompts {};
        bool operator==(const SavedList &) const = default;
    };
    // What a read of the saved prompts is for: the load, the one that ends it, or a later read.
    enum class SavedRead { loading, loadEnds, again };

    void showProjects(const ProjectsOverview &overview, Reading reading, const std::optional<QString> &requested);
    void readSaved(SavedRead read);
    void setSaved(const QList<SavedPrompt> &saved);
    KelvoStore *store() const;
    void readKeyWhenNeeded();
    // What a generation runs with, as chosen when it was asked for.
    struct Generation
    {
        PromptEngineChoice engine;
        QString apiKey;
        ClaudeModel model;
        std::optional<QString> configDirectory;
    };
    QFuture<PromptResult> localDraft(const PromptRequest &request) const;
    void useDraft(const PromptRequest &request, const Generation &generation, const PromptResult &draft);
    void runAnthropic(const PromptRequest &request, const Generation &generation, const PromptResult &draft);
    void runClaudeCode(const PromptRequest &request, const Generation &generation, const PromptResult &draft);
    void finishWith(const PromptResult &result);
    void failWith(PromptEngineChoice engine, const QString &description, const PromptResult &draft);
    void setWorking(bool working);
    void setSavingKey(bool saving);
    void setApiKey(const std::optional<QString> &key);
    void copyWithNotice(const QString &message);
    QString tokensText(qint64 tokens) const;

    AppEnvironment m_environment;
    Seams m_seams;

    QList<KelvoProject> m_projects;
    // The projects' statistics read with them: their memory counts.
    QHash<QString, KelvoStore::ProjectStats> m_stats;
    std::optional<QString> m_projectID;
    QString m_text;
    PromptMode m_mode = PromptMode::development;
    PromptTarget m_target = PromptTarget::claudeCode;
    std::optional<QString> m_apiKey;
    bool m_readingKey = false;
    QString m_keyDraft;
    bool m_savingKey = false;
    std::optional<PromptResult> m_result;
    std::optional<PromptRequest> m_lastRequest;
    bool m_editing = false;
    bool m_working = false;
    QList<SavedPrompt> m_saved;
    // Counts the readings of the saved list asked for and the changes made to it: a reading
    // applies only while no later one was asked for and the list was not changed since.
    quint64 m_savedReads = 0;
    std::optional<PromptNotice> m_toast;
};
