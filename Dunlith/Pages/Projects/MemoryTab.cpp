/*
 * Puts a kind filter above a list of memories. A change of the filter runs refresh(), which asks
 * the workspace's memory for the nodes of that kind and replaces the tab's body with a new list.
 */
#include "Pages/Projects/MemoryTab.h"

#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/TextLabel.h"
#include "Pages/Projects/WorkspaceBlocks.h"

#include <QHBoxLayout>

namespace {

KelvoOptions kindOptions()
{
    KelvoOptions options {{QString(), MemoryTab::tr("All kinds")}};
    for (NodeKind kind : allCases<NodeKind>())
        options.append({toRaw(kind), title(kind)});
    return options;
}

} // namespace

MemoryTab::MemoryTab(ProjectWorkspace &workspace, QWidget *parent)
    : WorkspaceTab(workspace, parent)
    , m_kind(new KelvoSelect(tr("Kind"), kindOptions()))
{
    // Set before the connection below, so the initial choice doesn't run refresh() while the tab
    // is still being built.
    m_kind->setSelection(QString());
    m_kind->setFixedWidth(200);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_kind);
    layout->addStretch(1);
    layout->addWidget(textLabel(tr("Full memory editing is on the Memory page."), KelvoFont::caption(),
                                KelvoColor::textTertiary()));
    tabLayout()->addWidget(row);
    connect(m_kind, &KelvoSelect::selectionChanged, this, &MemoryTab::refresh);
}

void MemoryTab::refresh()
{
    // The row for all kinds names no kind, so nodesOf() gets an empty optional for it.
    const std::optional<NodeKind> kind = fromRaw<NodeKind>(m_kind->selection().toString());
    setBody(WorkspaceBlocks::nodeList(workspace().memory().nodesOf(kind), tr("No memories of this kind.")));
}
