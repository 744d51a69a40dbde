#pragma once

#include "KelvoCore/KelvoProject.h"

#include <QAbstractButton>

// One project in the recent-projects widget: a folder symbol, the name (and, unless the
// widget is small, the summary), a badge with the status when it is not "active", and the
// last activity (else the last update) as a relative date; a line along the bottom. The
// whole row is one flat button.
class DashboardProjectRow : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Summary { shown, hidden };

    DashboardProjectRow(const KelvoProject &project, Summary summary, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
