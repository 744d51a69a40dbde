// The output column's operations: copying, saved prompts, sending.
#include "PromptEngineer/PromptEngineerModel.h"

#include "Accounts/ProfileManager.h"
#include "Base/Graphemes.h"
#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QUrl chatGPTHome(QStringLiteral("https://chatgpt.com/"));
// Counted in graphemes, not UTF-16 units, so a cut does not split an emoji or an accented letter.
// The failure message of a deletion applies the same limit to the request's text.
constexpr qsizetype activityObjectiveLength = 80;

} // namespace

// Groups the digits for the seams' locale before the text is filled in: in English, 12345 becomes
// "~12,345 tokens (estimate)."
QString PromptEngineerModel::tokensText(qint64 tokens) const
{
    return tr("~%1 tokens (estimate).").arg(m_seams.locale.toString(tokens));
}

// Does nothing without a result. Its token notice is only a first one: copyWithNotice() and send()
// call this and then set their own notice over it.
void PromptEngineerModel::copy()
{
    if (!m_result)
        return;
    if (m_seams.copyText)
        m_seams.copyText(m_result->prompt);
    setToast(PromptNotice {tr("Prompt copied"), tokensText(m_result->tokens.optimized), KelvoTone::success});
}

// The order matters: copy() sets a notice too, so this one has to come second to stay on show.
// Callers check for a result first, because copy() returns silently without one while the notice
// here would still appear.
void PromptEngineerModel::copyWithNotice(const QString &message)
{
    copy();
    setToast(PromptNotice {tr("Prompt copied"), message, KelvoTone::success});
}

// Checks and encodes on the calling thread, hands the write to the hub, and updates the list and
// the notice once the write has ended. It needs the request as well as the result, since the
// stored row carries both.
void PromptEngineerModel::save()
{
    KelvoHub *hub = m_environment.kelvo;
    if (!m_result || !store() || !m_lastRequest)
        return;
    // A text that does not read back as this very result is not stored: the row would
    // show a different result, or none, when opened again.
    const QByteArray encoded = m_result->encode();
    // A failed decode gives an empty optional, which never equals m_result here because the check
    // above made sure that it holds a value. One comparison therefore covers both unreadable and
    // altered text.
    if (PromptResult::decode(encoded) != m_result) {
        setToast(PromptNotice {tr("Could not save the prompt"),
                               tr("The result cannot be stored as it is."), KelvoTone::error});
        return;
    }
    // Project, mode and target come from the request that produced the result, not from the form,
    // which may have been changed since. The background task gets its own copy, so later edits to
    // the result do not reach the row.
    const KelvoStore::PromptContent content {.projectId = m_lastRequest->projectId,
                                             .request = m_lastRequest->text,
                                             .mode = toRaw(m_lastRequest->mode),
                                             .target = toRaw(m_lastRequest->target),
                                             .prompt = m_result->prompt,
                                             .result = QString::fromUtf8(encoded),
                                             .engine = m_result->engine};
    // This line is stored in English whatever the interface language, as it does not go through
    // tr().
    const QString activity = QStringLiteral("Prompt saved: ") + graphemePrefix(m_result->objective, activityObjectiveLength);
    // Written in the background: the window goes on while another program holds the memory.
    const QFuture<SavedPrompt> saving = hub->write({tr("The prompt was not saved."), this}, [content, activity](KelvoStore &memory) {
        // Kept outside the try block: an exception here has to leave the task and fail the future,
        // whereas one from the activity line is swallowed.
        const SavedPrompt saved = memory.savePrompt(content);
        try {
            memory.logActivity(content.projectId, std::nullopt, QStringLiteral("prompt_saved"), activity);
        } catch (const KelvoError &) {
            // The prompt is saved; a missing activity row is no reason to say otherwise.
        }
        return saved;
    });
    whenFinished(this, saving, [this](QFuture<SavedPrompt> done) {
        SavedPrompt saved;
        try {
            // Rethrows what the background task threw, which is how a failed write becomes the
            // error notice below.
            saved = done.result();
        } catch (const std::exception &error) {
            setToast(PromptNotice {tr("Could not save the prompt"), errorText(error), KelvoTone::error});
            return;
        }
        // Listed at once when it belongs to the list; the list read again follows it.
        if (!m_projectID || saved.projectId == m_projectID) {
            // Without a selected project the list spans every project, so the new prompt belongs
            // to it in that case too.
            QList<SavedPrompt> list = m_saved;
            // A read of the list that ended meanwhile may hold it already.
            list.removeIf([&saved](const SavedPrompt &entry) { return entry.id == saved.id; });
            list.prepend(saved);
            // Keeps the list at its limit: with 20 entries on show, the new one makes 21 and the
            // oldest drops off the end.
            setSaved(list.mid(0, savedListLength));
        }
        reloadSaved();
        setToast(PromptNotice {tr("Prompt saved"), std::nullopt, KelvoTone::success});
    });
}

// Decodes before it touches the form, so an entry whose result cannot be read leaves the page
// exactly as it was. Signals go out along the way as the setters run, and savedPromptOpened()
// comes last, when request and result are both in place.
void PromptEngineerModel::open(const SavedPrompt &entry)
{
    const std::optional<PromptResult> decoded = PromptResult::decode(entry.result.toUtf8());
    if (!decoded)
        return;
    setText(entry.request);
    // A stored value that matches no known mode leaves the form's current mode standing; the
    // target below is handled the same way.
    if (const auto mode = fromRaw<PromptMode>(entry.mode))
        setMode(*mode);
    if (const auto target = fromRaw<PromptTarget>(entry.target))
        setTarget(*target);
    setProjectID(entry.projectId);
    // Has to follow the setters above, since it takes the mode and target from the form, including
    // any that were kept because the stored value was unknown. Setting it also lets an opened
    // prompt be saved again, as save() refuses to run without a last request.
    m_lastRequest = PromptRequest {
        .text = entry.request, .mode = m_mode, .target = m_target, .projectId = entry.projectId, .mcpAvailable = false};
    setEditing(false);
    setResult(*decoded);
    emit savedPromptOpened();
}

void PromptEngineerModel::remove(const SavedPrompt &entry)
{
    if (store()) {
        // Only the id goes into the task: entry is a reference and need not outlive this call.
        const QFuture<void> removed = m_environment.kelvo->writeReporting(
            tr("The saved prompt “%1” was not deleted.").arg(graphemePrefix(entry.request, activityObjectiveLength)),
            [id = entry.id](KelvoStore &memory) { memory.deletePrompt(id); });
        // The list read again once it is done shows what the memory holds.
        whenFinished(this, removed, [this](const QFuture<void> &) { reloadSaved(); });
    }
    // Gone from the list at once, and from a reading that was on its way.
    ++m_savedReads;
    // Filtering a copy leaves m_saved untouched until setSaved(), so entry stays valid during the
    // comparisons even if it refers to an element of that list.
    QList<SavedPrompt> list = m_saved;
    list.removeIf([&](const SavedPrompt &kept) { return kept.id == entry.id; });
    setSaved(list);
}

// Lists the accounts first, then the desktop app when it is installed, and the web entry last in
// every case. The actions look for a result when they run, not when the list is built, and they
// capture this, so they must not be run after the model is gone.
QList<PromptSendTarget> PromptEngineerModel::sendTargets()
{
    QList<PromptSendTarget> targets;
    if (m_environment.manager) {
        for (const Profile &profile : m_environment.manager->profiles()) {
            const bool code = profile.provider == AIProvider::claudeCode;
            // The action holds its own copy of the profile, so it does not depend on the manager's
            // list staying unchanged while the menu is open.
            targets.append({profile.id.toString(QUuid::WithoutBraces).toUpper(),
                            profile.name + QStringLiteral(" \u00b7 ")
                                + (code ? QStringLiteral("Claude Code") : QStringLiteral("Claude Desktop")),
                            code ? QStringLiteral("terminal") : QStringLiteral("macwindow"),
                            [this, profile] { send(profile); }});
        }
    }
    if (m_seams.claudeDesktopInstalled && m_seams.claudeDesktopInstalled()) {
        targets.append({QStringLiteral("claude-main"), tr("Claude (main app)"), QStringLiteral("macwindow"), [this] {
                            if (!m_result)
                                return;
                            // Asked again because the app may have been removed since the menu was
                            // built. The function itself needs no null check here: this entry
                            // exists only when it was set.
                            if (m_seams.claudeDesktopInstalled() && m_seams.startClaudeDesktop)
                                m_seams.startClaudeDesktop();
                            copyWithNotice(tr("Paste it in Claude with Ctrl+V."));
                        }});
    }
    targets.append({QStringLiteral("chatgpt"), tr("ChatGPT (web)"), QStringLiteral("globe"), [this] {
                        if (!m_result)
                            return;
                        if (m_seams.openUrl)
                            m_seams.openUrl(chatGPTHome);
                        copyWithNotice(tr("Paste it in ChatGPT with Ctrl+V."));
                    }});
    return targets;
}

// Copies first, whatever the account, so the text is already on the clipboard when a prompt proves
// too long for the terminal. That limit is measured in UTF-8 bytes plus one for the terminating
// null: 1,000 letters "é" count as 2,001. Past that check come the manager, the activity line and
// the final notice, in that order.
void PromptEngineerModel::send(const Profile &account)
{
    if (!m_result)
        return;
    copy();
    const bool code = account.provider == AIProvider::claudeCode;
    // Linux refuses a single argument of that size: the terminal would fail to start.
    if (code && m_result->prompt.toUtf8().size() + 1 > ClaudePrintRun::argumentLimit) {
        setToast(PromptNotice {tr("The prompt is too long to start Claude Code with it"),
                               tr("It is on the clipboard: paste it into a Claude Code session."), KelvoTone::error});
        return;
    }
    const auto selected = project();
    // Stays empty both without a selected project and for a project without a folder; the notice
    // then speaks of the home folder.
    const std::optional<QString> folder = selected ? selected->rootPath : std::nullopt;
    if (m_environment.manager)
        m_environment.manager->send(m_result->prompt, account, folder);
    if (store()) {
        // Sent all the same when the line cannot be written; the hub says so.
        m_environment.kelvo->writeReporting(
            tr("The prompt was sent to %1, but its sending is not in the activity.").arg(account.name),
            [projectId = m_projectID, line = QStringLiteral("Prompt sent to ") + account.name](KelvoStore &memory) {
                memory.logActivity(projectId, std::nullopt, QStringLiteral("prompt_sent"), line);
            });
    }
    if (code) {
        // cleanPath() drops a trailing slash, after which QFileInfo would find no name:
        // "/home/me/shop/" gives "shop" rather than an empty text.
        const QString place = folder ? QFileInfo(QDir::cleanPath(*folder)).fileName() : tr("your home folder");
        setToast(PromptNotice {tr("Starting Claude Code"),
                               tr("A terminal opens %1 in %2 with the prompt.").arg(account.name, place),
                               KelvoTone::success});
    } else {
        setToast(PromptNotice {tr("Prompt copied"), tr("Paste it in %1 with Ctrl+V.").arg(account.name),
                               KelvoTone::success});
    }
}
