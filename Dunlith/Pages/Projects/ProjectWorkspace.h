#pragma once

#include "DesignSystem/Components/KelvoAlert.h"
#include "Platform/LatestOnly.h"
#include "KelvoCore/KelvoProject.h"
#include "Projects/ProjectMemory.h"
#include "Projects/ProjectTab.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"
#include "Shell/Views/PaletteCommands.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Badge;
class KelvoButton;
class KelvoHub;
class KelvoLabel;
class KelvoTabs;

class QVBoxLayout;
class ShellModel;
class Toast;
class ToastBand;
class WorkspaceTab;

// The page of one project: a header with its name, status and folder and the actions "Copy
// context" and "Prompt Engineer", a tab bar and the selected tab, with the toast of the last
// copy, save or re-scan in a band under the page. Reads the project's memory through the
// hub's reader, away from the window's thread (a memory may be megabytes long), on first
// showing and after every write of the window to the memory (its own changes are written off
// the window's thread, through the hub); the tab shown is drawn again only when what was read
// differs from what it shows. The project value is the page's; the workspace never changes it.
class ProjectWorkspace : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        KelvoHub *kelvo = nullptr;
        ShellModel *shell = nullptr;
        PaletteCommands::ContextBuilder buildContext = &PaletteCommands::contextFromStore;
    };
    struct Drafts
    {
        QString name {};
        QString summary {};
        QString status = QStringLiteral("active");
    };
    struct ToastText
    {
        QString title {};
        // Empty: the title alone.
        QString message {};
        KelvoTone tone = KelvoTone::success;
    };

    ProjectWorkspace(Services services, const KelvoProject &project, QWidget *parent = nullptr);

    const KelvoProject &project() const { return m_project; }
    KelvoHub *kelvo() const { return m_services.kelvo; }
    // A newer value of the same project (after a save or reload); the tab, the loaded lists and
    // the drafts stay.
    void setProject(const KelvoProject &project);

    // Reads the project's memories, sessions, activity and files, and fills the drafts from the
    // project. Without an open store nothing changes.
    void reload();
    // The same, the drafts kept: after every write of the window to the memory.
    void reloadMemory();
    // The project's memory is being read; memoryRead() follows.
    bool isReading() const { return m_reading.isBusy(); }
    // Reads the project itself again from the store (the workspace's value otherwise comes
    // from the projects page); kept as it is when it cannot be read.
    void reloadProject();
    void copyContext();
    void openPromptEngineer();
    void revealFolder();
    // Shows the workspace's one toast, in a band under the page, in place of the one shown;
    // it stays until the user closes it.
    void showToast(const ToastText &text);
    // Asks whether to delete the project; the answer "Delete project memory" deletes it.
    void confirmDelete();
    // Deletes the project through the hub's writer (which says so when it cannot) and goes
    // back to the projects list, which reads the projects again once it is deleted.
    void deleteProject();

    ProjectTab tab() const { return m_tab; }
    void setTab(ProjectTab tab);
    const ProjectMemory &memory() const { return m_memory; }
    const Drafts &drafts() const { return m_drafts; }
    void setDrafts(const Drafts &drafts) { m_drafts = drafts; }
    // The content of a tab.
    WorkspaceTab *tabView(ProjectTab tab) const { return m_tabViews.value(tab); }
    const std::optional<ToastText> &toast() const { return m_toast; }

    KelvoLabel *nameLabel() const { return m_name; }
    // Null without a root path.
    QWidget *folderButton() const { return m_folderButton; }
    KelvoButton *copyButton() const { return m_copy; }
    KelvoButton *promptButton() const { return m_prompt; }
    KelvoTabs *tabBar() const { return m_tabs; }
    Toast *toastView() const;
    KelvoAlert *deleteConfirmation() const { return m_confirmation; }

    // "Delete “name” from Kelvo AI?"
    static QString deleteTitle(const QString &name);

signals:
    // The project's memory was read (and shown when it changed).
    void memoryRead();

private:
    void showMemory(QFuture<ProjectMemory> read);
    QWidget *makeHeader();
    void updateHeader();
    void addFolderButton(const QString &rootPath);
    QWidget *makeTabViews();
    void showTabView();
    void closeToast();

    Services m_services;
    KelvoProject m_project;
    ProjectTab m_tab = ProjectTab::overview;
    ProjectMemory m_memory;
    // The next read is drawn whatever it holds: the first one, and one that reload() asked for
    // (the tabs also show what is not in the memory, such as whether the folder is there).
    bool m_redrawNext = true;
    LatestOnly<ProjectMemory> m_reading {this};
    Drafts m_drafts;
    std::optional<ToastText> m_toast;

    KelvoLabel *m_name = nullptr;
    Badge *m_status = nullptr;
    QVBoxLayout *m_titleColumn = nullptr;
    QWidget *m_folderButton = nullptr;
    KelvoButton *m_copy = nullptr;
    KelvoButton *m_prompt = nullptr;
    KelvoTabs *m_tabs = nullptr;
    ToastBand *m_toasts = nullptr;
    QMap<ProjectTab, WorkspaceTab *> m_tabViews;
    QPointer<KelvoAlert> m_confirmation;
};
