#include "Pages/Projects/WorkspaceTab.h"

#include <QVBoxLayout>

WorkspaceTab::WorkspaceTab(ProjectWorkspace &workspace, QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
}

void WorkspaceTab::setBody(QWidget *body)
{
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    m_layout->addWidget(body);
}

BuiltTab::BuiltTab(ProjectWorkspace &workspace, Builder build, QWidget *parent)
    : WorkspaceTab(workspace, parent)
    , m_build(std::move(build))
{
}

void BuiltTab::refresh()
{
    setBody(m_build(workspace()));
}
