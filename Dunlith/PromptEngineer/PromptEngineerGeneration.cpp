// Generation with the local and the AI engines, and the API key in the keyring.
#include "PromptEngineer/PromptEngineerModel.h"

#include "Accounts/ClaudeAccountsModel.h"
#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "Base/SpacesAndTabs.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"
#include "Prompts/ClaudeCodePromptEngine.h"
#include "Prompts/LocalPromptEngine.h"

// Called on load and when the engine changes. The keyring is read only if the Anthropic engine is
// selected, no key is held and no read is running; a read that found no key leaves m_apiKey unset,
// so the next call asks again.
void PromptEngineerModel::readKeyWhenNeeded()
{
    if (engine() != PromptEngineChoice::anthropic || m_apiKey || m_readingKey)
        return;
    // Set before the read starts, so a call arriving while it runs does not start a second one.
    m_readingKey = true;
    handedTo(this, m_seams.apiKeyItem.read()).then([this](const std::optional<QString> &key) {
        m_readingKey = false;
        setApiKey(key);
    });
}

void PromptEngineerModel::setApiKey(const std::optional<QString> &key)
{
    if (assignIfChanged(m_apiKey, key))
        emit apiKeyChanged();
}

void PromptEngineerModel::setKeyDraft(const QString &draft)
{
    if (assignIfChanged(m_keyDraft, draft))
        emit keyDraftChanged();
}

bool PromptEngineerModel::canSaveKey() const
{
    // Spaces and tabs only: a line break inside the draft keeps Save enabled.
    return !m_savingKey && !trimmedOfSpacesAndTabs(m_keyDraft).isEmpty();
}

void PromptEngineerModel::setSavingKey(bool saving)
{
    if (assignIfChanged(m_savingKey, saving))
        emit savingKeyChanged();
}

void PromptEngineerModel::saveKey()
{
    if (!canSaveKey())
        return;
    // trimmed() removes line breaks as well, so a key pasted with a trailing one is stored without
    // it.
    const QString key = m_keyDraft.trimmed();
    // While this is set, canSaveKey() is false and a second save cannot start.
    setSavingKey(true);
    handedTo(this, m_seams.apiKeyItem.write(key))
        .then([this, key] {
            setSavingKey(false);
            // The key in use and the draft change only once the keyring has taken the key; after a
            // failure the draft is still there for another try.
            setApiKey(key);
            setKeyDraft(QString());
        })
        .onFailed([this] {
            setSavingKey(false);
            setToast(PromptNotice {tr("The API key could not be saved in the keyring"), std::nullopt, KelvoTone::error});
        });
}

void PromptEngineerModel::removeKey()
{
    // Success stores an empty string, not nullopt: m_apiKey then holds a value, and
    // readKeyWhenNeeded() does not go back to the keyring.
    handedTo(this, m_seams.apiKeyItem.remove())
        .then([this] { setApiKey(QString()); })
        .onFailed([this] {
            // The key is still there: say so rather than show it removed.
            setToast(PromptNotice {tr("The API key could not be removed from the keyring"), std::nullopt,
                                   KelvoTone::error});
        });
}

void PromptEngineerModel::generate()
{
    // One generation at a time: Generate and Regenerate wait for the one running.
    if (m_working)
        return;
    // The inputs are copied here, so changing the text, engine, model or account during the run
    // does not affect it.
    const PromptRequest request {
        .text = m_text, .mode = m_mode, .target = m_target, .projectId = m_projectID, .mcpAvailable = mcpAvailable()};
    const Generation generation {engine(), m_apiKey.value_or(QString()), model(), account().configDirectory};
    setWorking(true);
    // The local draft is made for every engine: it is the final result for the local one, while
    // the others refine it and fall back on it if they fail.
    handedTo(this, localDraft(request))
        .then([this, request, generation](const PromptResult &draft) { useDraft(request, generation, draft); })
        .onFailed([this](const std::exception &error) {
            setToast(PromptNotice {tr("Could not read the project memory"), errorText(error), KelvoTone::error});
            // The previous result stays, as no draft exists to replace it.
            setWorking(false);
        });
}

// The local engine reads every memory of the project, searches it and weighs the whole
// memory: away from the window's thread, through the memory's reader.
QFuture<PromptResult> PromptEngineerModel::localDraft(const PromptRequest &request) const
{
    // Without a store or reader the draft is made at once on the calling thread, with no memory,
    // and handed back as a finished future so that generate() can treat both cases alike.
    StoreReader *reader = m_environment.kelvo ? m_environment.kelvo->reader() : nullptr;
    if (!store() || !reader)
        return QtFuture::makeReadyFuture(LocalPromptEngine::generate(request, nullptr));
    return reader->read([request](const KelvoStore &memory) { return LocalPromptEngine::generate(request, &memory); });
}

// Second step of a generation. The local engine ends it here; the other two leave the working flag
// set until finishWith() or failWith() clears it.
void PromptEngineerModel::useDraft(const PromptRequest &request, const Generation &generation, const PromptResult &draft)
{
    m_lastRequest = request;
    setEditing(false);
    switch (generation.engine) {
    case PromptEngineChoice::local:
        setResult(draft);
        setWorking(false);
        return;
    case PromptEngineChoice::anthropic:
        runAnthropic(request, generation, draft);
        return;
    case PromptEngineChoice::claudeCode:
        runClaudeCode(request, generation, draft);
        return;
    }
}

void PromptEngineerModel::runAnthropic(const PromptRequest &request, const Generation &generation,
                                       const PromptResult &draft)
{
    // The engine has to outlive this method while its request runs, so it is on the heap. Both
    // outcomes release it with deleteLater(), and the parent deletes it if the model goes first.
    auto *engine = new AnthropicPromptEngine(generation.apiKey, generation.model, m_seams.anthropicBaseAddress, {}, this);
    handedTo(this, engine->generate(request, draft))
        .then([this, engine](const PromptResult &refined) {
            engine->deleteLater();
            finishWith(refined);
        })
        .onFailed([this, engine, draft](const std::exception &error) {
            engine->deleteLater();
            failWith(PromptEngineChoice::anthropic, errorText(error), draft);
        });
}

void PromptEngineerModel::runClaudeCode(const PromptRequest &request, const Generation &generation,
                                        const PromptResult &draft)
{
    // A local object here, gone when the method returns; only the future carries the run on.
    const ClaudeCodePromptEngine engine(generation.model, m_seams.claudeRunner(generation.configDirectory));
    handedTo(this, engine.generate(request, draft))
        .then([this](const PromptResult &refined) { finishWith(refined); })
        .onFailed([this, draft](const std::exception &error) {
            failWith(PromptEngineChoice::claudeCode, errorText(error), draft);
        });
}

void PromptEngineerModel::finishWith(const PromptResult &result)
{
    setResult(result);
    // Clears the notice an earlier failure may have left.
    setToast(std::nullopt);
    setWorking(false);
}

// Ends a run whose AI engine failed by showing the draft with a warning. For a Claude Code usage
// limit it first refreshes the accounts, to name one that can be used instead.
void PromptEngineerModel::failWith(PromptEngineChoice engine, const QString &description, const PromptResult &draft)
{
    // Shown before the account refresh, so the draft is visible while that runs.
    setResult(draft);
    // The engine, then what went wrong; French sets its colon apart.
    const QString title = tr("%1: %2").arg(::title(engine), description);
    const QString fallback = tr("Showing the local result instead.");
    ClaudeAccountsModel *claude = m_environment.claudeAccounts;
    if (engine != PromptEngineChoice::claudeCode || !ClaudeCodeCLI::isLimitError(description) || !claude) {
        setToast(PromptNotice {title, fallback, KelvoTone::warning});
        setWorking(false);
        return;
    }
    // A usage limit: look for another signed-in account that is still under its limits.
    const QFuture<void> refreshed = claude->refresh(accounts(), ClaudeAccountsModel::Refresh::force);
    // The working flag stays set until the refresh ends, so no new generation starts meanwhile.
    // The accounts are read again at that point, and without another available one the message is
    // just the fallback.
    handedTo(this, refreshed).then([this, claude, title, fallback] {
        const auto other = claude->available(accounts(), account());
        QString message = fallback;
        if (other)
            message += QLatin1Char('\n')
                       + tr("Switch to %1 in Claude account, then try again.").arg(claude->displayName(*other));
        setToast(PromptNotice {title, message, KelvoTone::warning});
        setWorking(false);
    });
}
