#pragma once

#include "KelvoCore/TaskStatus.h"
#include "Pages/Projects/WorkspaceTab.h"

class KelvoButton;
class KelvoLabel;
class TextInput;

// The project's tasks in three groups, in progress, open (tasks without status too) and
// done, under a field that adds a task. The field is emptied only once the task is stored;
// when storing fails it keeps its text and the failure shows under it until the next add.
class TasksTab : public WorkspaceTab
{
    Q_OBJECT
public:
    explicit TasksTab(ProjectWorkspace &workspace, QWidget *parent = nullptr);

    void refresh() override;
    void addTask();

    TextInput *taskField() const { return m_field; }
    KelvoButton *addButton() const { return m_add; }
    // Hidden while there is no failure to show.
    KelvoLabel *errorLabel() const { return m_error; }

private:
    QWidget *group(const QString &title, TaskStatus status);
    void updateAddEnabled();

    TextInput *m_field;
    KelvoButton *m_add;
    KelvoLabel *m_error;
};
