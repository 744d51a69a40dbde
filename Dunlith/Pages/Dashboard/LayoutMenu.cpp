/*
 * Fills a menu once from the store's state and ties its actions to store calls, except rename,
 * which is passed on as a signal. Labels, the check mark and the enabled state are fixed at
 * construction, while the handlers ask the store for the active layout when triggered.
 */
#include "Pages/Dashboard/LayoutMenu.h"

#include "Dashboards/DashboardStore.h"

#include <QActionGroup>

LayoutMenu::LayoutMenu(DashboardStore *store, QWidget *parent)
    : QMenu(parent)
{
    addSection(tr("Layout"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const DashboardLayout &layout : store->layouts()) {
        QAction *action = addAction(layout.name);
        action->setCheckable(true);
        action->setChecked(layout.id == store->active().id);
        group->addAction(action);
        // The id is copied into the handler because the loop's reference does not outlive the
        // loop. With the store as context, the connection ends when the store is destroyed.
        connect(action, &QAction::triggered, store, [store, id = layout.id] { store->select(id); });
        m_layouts.append(action);
    }
    addSeparator();

    m_new = addAction(tr("New layout"));
    connect(m_new, &QAction::triggered, store, [store] {
        // With two layouts in the store, the new one is called “Layout 3”.
        store->newLayout(tr("Layout %1").arg(store->layouts().size() + 1));
    });
    const QString activeName = store->active().name;
    m_duplicate = addAction(tr("Duplicate “%1”").arg(activeName));
    connect(m_duplicate, &QAction::triggered, store, [store] {
        // Held by value, so the source stays the same while newLayout changes the store.
        const DashboardLayout source = store->active();
        store->newLayout(tr("%1 copy").arg(source.name), source);
    });
    m_rename = addAction(tr("Rename…"));
    connect(m_rename, &QAction::triggered, this, &LayoutMenu::renameRequested);
    m_reset = addAction(tr("Reset widgets"));
    connect(m_reset, &QAction::triggered, store, [store] {
        DashboardLayout layout = store->active();
        layout.widgets = DashboardLayout::standardWidgets();
        store->setActive(layout);
    });
    m_delete = addAction(tr("Delete layout"));
    m_delete->setEnabled(store->layouts().size() >= 2);
    connect(m_delete, &QAction::triggered, store, [store] { store->deleteLayout(store->active().id); });
}
