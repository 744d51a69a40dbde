#pragma once

#include "Dashboards/DashboardSnapshot.h"
#include "DesignSystem/Vocabulary/BentoSize.h"
#include "Shell/Model/AppEnvironment.h"

#include <QCoreApplication>
#include <QFont>
#include <QString>

class KelvoColor;
class KelvoLabel;
class QLayout;
class QWidget;

// The bodies of the dashboard widgets, one function per kind, and what they share.
class DashboardBodies
{
    Q_DECLARE_TR_FUNCTIONS(DashboardBodies)

public:
    DashboardBodies() = delete;

    static QWidget *recentProjects(const DashboardSnapshot &snapshot, BentoSize size, const AppEnvironment &environment);
    static QWidget *activeProjects(const DashboardSnapshot &snapshot);
    static QWidget *memoryStatus(const DashboardSnapshot &snapshot, BentoSize size);
    static QWidget *activeTasks(const DashboardSnapshot &snapshot, BentoSize size);
    static QWidget *recentActivity(const DashboardSnapshot &snapshot, BentoSize size);
    static QWidget *graphPreview(const DashboardSnapshot &snapshot, BentoSize size);
    static QWidget *tokenUsage(const DashboardSnapshot &snapshot, BentoSize size);
    static QWidget *contextOptimization(const DashboardSnapshot &snapshot);
    static QWidget *claudeLimits(const AppEnvironment &environment);

    // A label of a text shown as passed (already translated, or data).
    static KelvoLabel *text(const QString &text, const QFont &font, const KelvoColor &color);
    static bool isSmall(BentoSize size);
    static bool isLarge(BentoSize size);
    // A whole number with the grouping of the interface language.
    static QString grouped(qint64 value);

private:
    static QLayout *legend(const QMap<Reliability, qint64> &counts);
};
