/*
 * Chooses and builds the one body that fills a dashboard widget, once, in the constructor. For a
 * kind that reads the memory, a message takes the body's place while the memory is being read or
 * when it could not be read; otherwise the kind decides the body. The snapshot and the environment
 * are passed on and not stored here, so a new snapshot needs a new object.
 */
#include "Pages/Dashboard/DashboardWidgetContent.h"

#include "MemoryHub/KelvoHub.h"
#include "Pages/Dashboard/AccountsBody.h"
#include "Pages/Dashboard/DashboardBodies.h"
#include "Pages/Dashboard/WidgetEmptyState.h"

#include <QVBoxLayout>

DashboardWidgetContent::DashboardWidgetContent(WidgetKind kind, BentoSize size, const DashboardSnapshot &snapshot,
                                               const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_size(size)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeBody(snapshot, environment));
}

// Projects get one row fewer than other lists from Medium up: 2 against 3, then 6 against 7. At
// Small both get 2, which is also the answer for a value outside the enum. This is an upper limit;
// a FittingColumn may still hide rows that do not fit.
int DashboardWidgetContent::rowLimit(List list, BentoSize size)
{
    switch (size) {
    case BentoSize::Small:
        return 2;
    case BentoSize::Medium:
        return list == List::projects ? 2 : 3;
    case BentoSize::Large:
    case BentoSize::ExtraLarge:
        return list == List::projects ? 6 : 7;
    }
    return 2;
}

// A new kind has to be added here as well: one that falls past the switch counts as not reading
// the memory and skips the messages in makeBody.
bool DashboardWidgetContent::readsMemory(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::recentProjects:
    case WidgetKind::memoryStatus:
    case WidgetKind::activeTasks:
    case WidgetKind::recentActivity:
    case WidgetKind::graphPreview:
    case WidgetKind::activeProjects:
    case WidgetKind::contextOptimization:
        return true;
    case WidgetKind::tokenUsage:
    case WidgetKind::aiAccounts:
    case WidgetKind::claudeLimits:
        return false;
    }
    return false;
}

QWidget *DashboardWidgetContent::makeBody(const DashboardSnapshot &snapshot, const AppEnvironment &environment)
{
    using B = DashboardBodies;
    // Tested before the unreadable case, so the reading message wins when both flags are set.
    if (snapshot.memoryReading && readsMemory(m_kind))
        return new WidgetEmptyState(tr("Reading the memory…"), QString());
    // A memory that could not be read is not an empty one.
    if (snapshot.memoryUnreadable && readsMemory(m_kind)) {
        // While the hub is still opening, an unreadable memory is reported as opening, with the
        // open error as detail if there is one.
        if (environment.kelvo && environment.kelvo->isOpening())
            return new WidgetEmptyState(tr("Opening the memory…"), environment.kelvo->openError().value_or(QString()));
        return new WidgetEmptyState(tr("Memory unavailable"), tr("The memory couldn't be read. Settings › Memory says why."));
    }
    switch (m_kind) {
    case WidgetKind::recentProjects:
        return B::recentProjects(snapshot, m_size, environment);
    case WidgetKind::memoryStatus:
        return B::memoryStatus(snapshot, m_size);
    case WidgetKind::activeTasks:
        return B::activeTasks(snapshot, m_size);
    case WidgetKind::recentActivity:
        return B::recentActivity(snapshot, m_size);
    case WidgetKind::graphPreview:
        return B::graphPreview(snapshot, m_size);
    case WidgetKind::activeProjects:
        return B::activeProjects(snapshot);
    case WidgetKind::contextOptimization:
        return B::contextOptimization(snapshot);
    case WidgetKind::tokenUsage:
        return B::tokenUsage(snapshot, m_size);
    case WidgetKind::aiAccounts:
        return new AccountsBody(m_size, environment);
    case WidgetKind::claudeLimits:
        return B::claudeLimits(environment);
    }
    // A value outside the enum gives a blank widget, so the constructor still has something to add
    // to its layout.
    return new QWidget;
}
