#pragma once

#include "Shell/Model/AppDestination.h"
#include "Shell/Model/EditorTarget.h"
#include "Accounts/Profile.h"
#include "Shell/Model/ShellNotification.h"

#include <QMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class ProfileManager;
class QSettings;
struct KelvoProject;

// The navigation state of the main window and what crosses pages: the page shown, the
// selected account and project, the one-shot hand-overs between pages, the palette, the
// account editor and deletion targets, the collapsed sidebar. One instance per run, made by
// the application delegate; main thread only. Each change signal fires only when the value
// really changes.
class ShellModel : public QObject
{
    Q_OBJECT

public:
    // Reads the preference "sidebarCollapsed" from `preferences` once and stores it there
    // on every assignment; `preferences` outlives the model.
    explicit ShellModel(QSettings &preferences, QObject *parent = nullptr);

    AppDestination destination() const { return m_destination; }
    void setDestination(AppDestination destination);

    // The account whose detail the accounts page shows.
    const std::optional<QUuid> &selectedProfileID() const { return m_selectedProfileID; }
    void setSelectedProfileID(const std::optional<QUuid> &id);

    // The project whose workspace the projects page shows, and its name for the crumbs.
    const std::optional<QString> &selectedProjectID() const { return m_selectedProjectID; }
    void setSelectedProjectID(const std::optional<QString> &id);
    const std::optional<QString> &selectedProjectName() const { return m_selectedProjectName; }
    void setSelectedProjectName(const std::optional<QString> &name);

    // One-shot hand-overs: the receiving page reads the value and sets it back to none.
    const std::optional<QString> &memoryToOpen() const { return m_memoryToOpen; }
    void setMemoryToOpen(const std::optional<QString> &id);
    const std::optional<QString> &promptProjectID() const { return m_promptProjectID; }
    void setPromptProjectID(const std::optional<QString> &id);

    bool isPaletteOpen() const { return m_paletteOpen; }
    void setPaletteOpen(bool open);

    // The account editor and the deletion confirmation that the accounts page presents.
    const std::optional<EditorTarget> &editor() const { return m_editor; }
    void setEditor(const std::optional<EditorTarget> &editor);
    const std::optional<Profile> &deleting() const { return m_deleting; }
    void setDeleting(const std::optional<Profile> &profile);

    // Every assignment stores the value in the preference "sidebarCollapsed", even an
    // unchanged one; the signal fires only on a change.
    bool isSidebarCollapsed() const { return m_sidebarCollapsed; }
    void setSidebarCollapsed(bool collapsed);

    // Shows a page and clears the account and project selections (even when the page is the
    // one shown, which takes a page from its detail back to its list).
    void go(AppDestination destination);
    // The projects page on that project's workspace; the account selection stays.
    void showProject(const KelvoProject &project);
    // The accounts page on that account; the project selection stays.
    void showAccount(const QUuid &id);

    // A notice for the page shown now, such as why a command run from the palette failed:
    // the main window shows it over the page until the user closes it or leaves the page.
    void showNotice(const ShellNotification &notice);

    // Notices of the application that no account owns (its own files that could not be
    // saved or backed up), by id in the order first set; the top bar lists them after the
    // profile manager's.
    const QList<ShellNotification> &notices() const { return m_notices; }
    // Adds the notice, or replaces the one with its id.
    void setNotice(const ShellNotification &notice);

    // What the notifications are made from.
    struct NotificationInputs
    {
        bool claudeDesktopInstalled = true;
        // The not-installed description of the Claude Desktop control.
        QString claudeDesktopMissingMessage {};
        std::optional<QString> claudeUpdateNotice {};
        std::optional<QString> globalError {};
        QList<Profile> profiles {};
        QMap<QUuid, QString> errors {};
    };
    // The top bar's notifications in order: Claude Desktop missing, Claude Desktop updated,
    // a global error, then one per listed account that has an error, in list order.
    static QList<ShellNotification> notifications(const NotificationInputs &inputs);
    // The same from the profile manager, asking where Claude Desktop is on every call.
    static QList<ShellNotification> notifications(const ProfileManager &manager);

signals:
    void destinationChanged(AppDestination destination);
    void selectedProfileIDChanged();
    void selectedProjectIDChanged();
    void selectedProjectNameChanged();
    void memoryToOpenChanged();
    void promptProjectIDChanged();
    void paletteOpenChanged(bool open);
    void editorChanged();
    void deletingChanged();
    void sidebarCollapsedChanged(bool collapsed);
    void noticeShown(const ShellNotification &notice);
    void noticesChanged();

private:
    QSettings &m_preferences;
    AppDestination m_destination = AppDestination::dashboard;
    std::optional<QUuid> m_selectedProfileID;
    std::optional<QString> m_selectedProjectID;
    std::optional<QString> m_selectedProjectName;
    std::optional<QString> m_memoryToOpen;
    std::optional<QString> m_promptProjectID;
    bool m_paletteOpen = false;
    std::optional<EditorTarget> m_editor;
    std::optional<Profile> m_deleting;
    bool m_sidebarCollapsed = false;
    QList<ShellNotification> m_notices;
};
