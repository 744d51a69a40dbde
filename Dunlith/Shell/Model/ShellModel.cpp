/*
 * Holds the window's navigation state and announces changes by signals, and builds the list of
 * notifications. The setters store the value first and emit afterwards, so a slot that reads the
 * getter sees the new value. go(), showProject() and showAccount() are sequences of these setters,
 * so their signals come one by one, not as a single change. Of this state only the collapsed
 * sidebar is written to the preferences. The notification functions are static and touch none of
 * it.
 */
#include "Shell/Model/ShellModel.h"

#include "Platform/AssignIfChanged.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "ClaudeDesktop/ClaudeAppError.h"
#include "KelvoCore/KelvoProject.h"
#include "Accounts/ProfileManager.h"

#include <QSettings>

namespace {

// One key for both reading and writing, so the two cannot drift apart.
const QString sidebarCollapsedKey = QStringLiteral("sidebarCollapsed");

} // namespace

ShellModel::ShellModel(QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_sidebarCollapsed(preferences.value(sidebarCollapsedKey, false).toBool())
{
}

void ShellModel::setDestination(AppDestination destination)
{
    if (assignIfChanged(m_destination, destination))
        emit destinationChanged(destination);
}

void ShellModel::setSelectedProfileID(const std::optional<QUuid> &id)
{
    if (assignIfChanged(m_selectedProfileID, id))
        emit selectedProfileIDChanged();
}

void ShellModel::setSelectedProjectID(const std::optional<QString> &id)
{
    if (assignIfChanged(m_selectedProjectID, id))
        emit selectedProjectIDChanged();
}

void ShellModel::setSelectedProjectName(const std::optional<QString> &name)
{
    if (assignIfChanged(m_selectedProjectName, name))
        emit selectedProjectNameChanged();
}

void ShellModel::setMemoryToOpen(const std::optional<QString> &id)
{
    // Setting the value back to none is a change too and emits again, so a listener must expect to
    // find none.
    if (assignIfChanged(m_memoryToOpen, id))
        emit memoryToOpenChanged();
}

void ShellModel::setPromptProjectID(const std::optional<QString> &id)
{
    if (assignIfChanged(m_promptProjectID, id))
        emit promptProjectIDChanged();
}

void ShellModel::setPaletteOpen(bool open)
{
    if (assignIfChanged(m_paletteOpen, open))
        emit paletteOpenChanged(open);
}

void ShellModel::setEditor(const std::optional<EditorTarget> &editor)
{
    if (assignIfChanged(m_editor, editor))
        emit editorChanged();
}

void ShellModel::setDeleting(const std::optional<Profile> &profile)
{
    if (assignIfChanged(m_deleting, profile))
        emit deletingChanged();
}

void ShellModel::setSidebarCollapsed(bool collapsed)
{
    // Stands before the comparison so that an unchanged value is written as well.
    m_preferences.setValue(sidebarCollapsedKey, collapsed);
    if (assignIfChanged(m_sidebarCollapsed, collapsed))
        emit sidebarCollapsedChanged(collapsed);
}

void ShellModel::go(AppDestination destination)
{
    // The page changes first: a slot connected directly to destinationChanged still sees the old
    // selections, which are cleared just after. The project name is not cleared here, so whether a
    // project is selected is told by its id, not by its name.
    setDestination(destination);
    setSelectedProfileID(std::nullopt);
    setSelectedProjectID(std::nullopt);
}

void ShellModel::showProject(const KelvoProject &project)
{
    setDestination(AppDestination::projects);
    setSelectedProjectID(project.id);
    // The name follows the id in a separate signal, so whatever displays it has to listen to
    // selectedProjectNameChanged.
    setSelectedProjectName(project.name);
}

void ShellModel::showAccount(const QUuid &id)
{
    setDestination(AppDestination::aiAccounts);
    setSelectedProfileID(id);
}

void ShellModel::showNotice(const ShellNotification &notice)
{
    // Nothing is stored: the notice reaches only the slots connected at this moment and does not
    // appear in notices().
    emit noticeShown(notice);
}

void ShellModel::setNotice(const ShellNotification &notice)
{
    // Finds the notice by id and overwrites it in place, so it keeps its position: with A and B
    // held, a new message for A leaves A first. An equal notice returns without a signal, so
    // repeating the same report causes no update.
    for (ShellNotification &held : m_notices) {
        if (held.id != notice.id)
            continue;
        if (held == notice)
            return;
        held = notice;
        emit noticesChanged();
        return;
    }
    m_notices.append(notice);
    emit noticesChanged();
}

QList<ShellNotification> ShellModel::notifications(const NotificationInputs &inputs)
{
    QList<ShellNotification> list;
    if (!inputs.claudeDesktopInstalled) {
        list.append({QStringLiteral("claude-missing"),
                     tr("Claude Desktop not found"),
                     inputs.claudeDesktopMissingMessage, KelvoTone::error});
    }
    if (inputs.claudeUpdateNotice) {
        list.append({QStringLiteral("claude-update"),
                     tr("Claude Desktop updated"),
                     *inputs.claudeUpdateNotice, KelvoTone::info});
    }
    if (inputs.globalError) {
        list.append({QStringLiteral("global-error"),
                     tr("Something needs attention"),
                     *inputs.globalError, KelvoTone::error});
    }
    // Walks the accounts rather than the errors, which gives list order and passes over errors
    // whose account is not listed. With accounts P and Q and errors for Q and R, only Q gets a
    // row.
    for (const Profile &profile : inputs.profiles) {
        const auto error = inputs.errors.constFind(profile.id);
        if (error != inputs.errors.cend()) {
            // The prefix keeps account ids apart from the fixed ids above, and the same account
            // gets the same id on each call.
            list.append({QStringLiteral("profile-") + profile.idString(), profile.name, *error,
                         KelvoTone::error});
        }
    }
    return list;
}

QList<ShellNotification> ShellModel::notifications(const ProfileManager &manager)
{
    // Only gathers the inputs; the choice and order of rows stay in the other overload, which can
    // be called with made-up inputs and no manager.
    NotificationInputs inputs;
    inputs.claudeDesktopInstalled = ClaudeApp::executable().has_value();
    if (!inputs.claudeDesktopInstalled)
        inputs.claudeDesktopMissingMessage = ClaudeAppError::notInstalled().description();
    inputs.claudeUpdateNotice = manager.claudeUpdateNotice();
    inputs.globalError = manager.globalError();
    inputs.profiles = manager.profiles();
    inputs.errors = manager.errors();
    return notifications(inputs);
}
