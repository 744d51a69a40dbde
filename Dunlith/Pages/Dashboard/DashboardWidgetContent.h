#pragma once

#include "Dashboards/DashboardSnapshot.h"
#include "Dashboards/WidgetKind.h"
#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

// The inside of one dashboard widget: the body of its kind, drawn from the snapshot at
// the widget's size. Only the accounts and limits bodies read live objects (the profile
// manager, the Claude accounts); the rest change only with a new snapshot.
class DashboardWidgetContent : public QWidget
{
    Q_OBJECT
public:
    DashboardWidgetContent(WidgetKind kind, BentoSize size, const DashboardSnapshot &snapshot,
                           const AppEnvironment &environment, QWidget *parent = nullptr);

    // How many rows a list shows at a size.
    enum class List { projects, rows };
    static int rowLimit(List list, BentoSize size);
    // Whether the widget shows what the memory holds.
    static bool readsMemory(WidgetKind kind);

    WidgetKind kind() const { return m_kind; }
    BentoSize size() const { return m_size; }

private:
    QWidget *makeBody(const DashboardSnapshot &snapshot, const AppEnvironment &environment);

    WidgetKind m_kind;
    BentoSize m_size;
};
