#pragma once

#include "Pages/Projects/WorkspaceTab.h"

class KelvoSelect;

// The project's memories as cards, all of them or those of the kind chosen; the choice stays
// while the workspace lives.
class MemoryTab : public WorkspaceTab
{
    Q_OBJECT
public:
    explicit MemoryTab(ProjectWorkspace &workspace, QWidget *parent = nullptr);

    void refresh() override;
    KelvoSelect *kindSelect() const { return m_kind; }

private:
    KelvoSelect *m_kind;
};
