// The bodies of the project widgets and the helpers every body shares.
#include "Pages/Dashboard/DashboardBodies.h"

#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/DashboardProjectRow.h"
#include "Pages/Dashboard/FittingColumn.h"
#include "Pages/Dashboard/WidgetEmptyState.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Shell/Model/ShellModel.h"

#include <QCoreApplication>
#include <QVBoxLayout>


// The label is made without a parent, so the caller has to put it in a layout, through which the
// body takes ownership.
KelvoLabel *DashboardBodies::text(const QString &text, const QFont &font, const KelvoColor &color)
{
    return new KelvoLabel(text, font, color);
}

bool DashboardBodies::isSmall(BentoSize size)
{
    return size == BentoSize::Small;
}

// Medium is neither small nor large. A body that tests for large therefore treats Medium like
// Small, as memoryStatus does with its update time, while one that tests for small treats it like
// Large, as graphPreview does with its figures.
bool DashboardBodies::isLarge(BentoSize size)
{
    return size == BentoSize::Large || size == BentoSize::ExtraLarge;
}

// Separators follow the interface language: 12345 becomes “12,345” in US English.
QString DashboardBodies::grouped(qint64 value)
{
    return InterfaceLanguage::locale().toString(value);
}

// Shows the first projects in the snapshot's order, each as a clickable row. Two limits apply:
// rowLimit decides how many rows are built, and the FittingColumn then hides those that its height
// cannot hold whole.
QWidget *DashboardBodies::recentProjects(const DashboardSnapshot &snapshot, BentoSize size, const AppEnvironment &environment)
{
    if (snapshot.projects.isEmpty()) {
        std::optional<WidgetEmptyState::Action> action;
        // The button needs the shell to navigate with, and a small widget goes without it; in
        // either case the action stays unset.
        if (!isSmall(size) && environment.shell) {
            action = WidgetEmptyState::Action {
                tr("Connect Claude Code"),
                [shell = environment.shell] { shell->go(AppDestination::mcpServers); }};
        }
        return new WidgetEmptyState(tr("No projects yet"),
                                    QCoreApplication::translate("DashboardWidgetContent",
                                                                "Connect Claude Code, then run /setup in a project."),
                                    action);
    }
    auto *body = new FittingColumn(0);
    const int limit = DashboardWidgetContent::rowLimit(DashboardWidgetContent::List::projects, size);
    const auto summary = isSmall(size) ? DashboardProjectRow::Summary::hidden : DashboardProjectRow::Summary::shown;
    for (const KelvoProject &project : snapshot.projects.first(std::min<qsizetype>(limit, snapshot.projects.size()))) {
        auto *row = new DashboardProjectRow(project, summary);
        if (environment.shell) {
            // The project is copied into the handler because the snapshot may be gone by the time
            // of the click. The connection ends with the row or the shell, whichever goes first.
            QObject::connect(row, &DashboardProjectRow::clicked, environment.shell,
                             [shell = environment.shell, project] { shell->showProject(project); });
        }
        body->addRow(row);
    }
    return body;
}

// Counts over the snapshot's whole project list, not just the rows another widget shows. With 3
// active among 8 projects it shows 3 above “active of 8”; with no projects it shows 0 above “No
// projects yet”.
QWidget *DashboardBodies::activeProjects(const DashboardSnapshot &snapshot)
{
    const auto active = std::count_if(snapshot.projects.cbegin(), snapshot.projects.cend(),
                                      [](const KelvoProject &p) { return p.status == u"active"; });
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(text(grouped(active), KelvoFont::display(), KelvoColor::textPrimary()));
    const QString caption =
        snapshot.projects.isEmpty()
            ? tr("No projects yet")
            : tr("active of %1").arg(grouped(snapshot.projects.size()));
    column->addWidget(text(caption, KelvoFont::caption(), KelvoColor::textTertiary()));
    column->addStretch(1);
    return body;
}

