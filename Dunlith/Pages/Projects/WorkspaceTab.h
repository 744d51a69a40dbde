#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ProjectWorkspace;
class QVBoxLayout;

// One tab's content in the project workspace. refresh() builds the part that shows the
// workspace's loaded state afresh; what the user types into the tab stays.
class WorkspaceTab : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspaceTab(ProjectWorkspace &workspace, QWidget *parent = nullptr);

    virtual void refresh() = 0;
    // The part built by the last refresh.
    QWidget *body() const { return m_body; }

protected:
    ProjectWorkspace &workspace() const { return m_workspace; }
    QVBoxLayout *tabLayout() const { return m_layout; }
    // Puts `body` where the previous one was (after the tab's fixed part); the old one goes
    // once control returns to the event loop, as a row of it may be what asked for this.
    void setBody(QWidget *body);

private:
    ProjectWorkspace &m_workspace;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_body;
};

// A tab that is only its body, built by a function of the workspace.
class BuiltTab : public WorkspaceTab
{
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(ProjectWorkspace &workspace)>;
    BuiltTab(ProjectWorkspace &workspace, Builder build, QWidget *parent = nullptr);

    void refresh() override;

private:
    Builder m_build;
};
