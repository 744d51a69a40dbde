#pragma once

#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/WorkspaceTab.h"

#include <functional>

class KelvoButton;
class KelvoStore;
class KelvoSelect;
class TextArea;
class TextInput;

// The project's name, description and status with "Save", "Re-scan folder" (only while the
// project's folder exists) and "Delete project…". What is typed goes into the workspace's
// drafts. Save and Re-scan say in the workspace's toast that they succeeded or why not.
class SettingsTab : public WorkspaceTab
{
    Q_OBJECT
public:
    explicit SettingsTab(ProjectWorkspace &workspace, QWidget *parent = nullptr);

    void refresh() override;
    void save();
    void rescan();

    TextInput *nameField() const { return m_name; }
    TextArea *descriptionField() const { return m_summary; }
    KelvoSelect *statusSelect() const { return m_status; }
    KelvoButton *saveButton() const { return m_save; }
    KelvoButton *rescanButton() const { return m_rescan; }
    KelvoButton *deleteButton() const { return m_delete; }

private:
    QWidget *form();
    QWidget *actions();
    void fillFromDrafts();
    // Runs `action` through the hub's writer, off the window's thread, and shows the toast it
    // returns, or a toast headed `failureTitle` that says why it failed; then `afterwards`.
    void runReporting(const QString &failureTitle, std::function<ProjectWorkspace::ToastText(KelvoStore &)> action,
                      std::function<void()> afterwards = {});

    TextInput *m_name;
    TextArea *m_summary;
    KelvoSelect *m_status;
    KelvoButton *m_save = nullptr;
    KelvoButton *m_rescan = nullptr;
    KelvoButton *m_delete = nullptr;
    bool m_filling = false;
};
