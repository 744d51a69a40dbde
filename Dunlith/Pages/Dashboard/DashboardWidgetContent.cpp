#include "Pages/Dashboard/DashboardWidgetContent.h"

#include "Pages/Dashboard/AccountsBody.h"
#include "Pages/Dashboard/DashboardBodies.h"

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

QWidget *DashboardWidgetContent::makeBody(const DashboardSnapshot &snapshot, const AppEnvironment &environment)
{
    using B = DashboardBodies;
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
    return new QWidget;
}
