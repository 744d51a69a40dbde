#pragma once

#include "Dashboards/DashboardLayout.h"
#include "Dashboards/DashboardSnapshot.h"
#include "Shell/Model/AppEnvironment.h"

#include <QHash>
#include <QRectF>
#include <QUuid>
#include <QWidget>

class BentoCell;

// The dashboard's grid: packs the layout's widgets into the column count it is given,
// across its own width, and places one cell per widget at its rectangle. Cells are kept by
// widget id, so a widget that moves or changes size keeps its cell, which slides to its new
// place. Its height is that of the rows in use.
class BentoGrid : public QWidget
{
    Q_OBJECT
public:
    explicit BentoGrid(const AppEnvironment &environment, QWidget *parent = nullptr);

    void setDashboardLayout(const DashboardLayout &layout);
    void setSnapshot(const DashboardSnapshot &snapshot);
    void setCustomizing(bool customizing);
    void setColumns(int columns);
    int columns() const { return m_columns; }

    BentoCell *cell(const QUuid &widgetId) const { return m_cells.value(widgetId); }
    QList<BentoCell *> cells() const;
    // The cells as they are read: row by row, each row from its leading edge.
    QList<BentoCell *> cellsInReadingOrder() const;
    // Where a widget's cell goes (its place once a slide has ended).
    QRectF cellRect(const QUuid &widgetId) const { return m_places.value(widgetId); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Motion { slide, jump };
    void place(Motion motion);
    void followInTabOrder();

    AppEnvironment m_environment;
    DashboardLayout m_layout;
    DashboardSnapshot m_snapshot;
    bool m_customizing = false;
    int m_columns = 4;
    QHash<QUuid, BentoCell *> m_cells;
    QHash<QUuid, QRectF> m_places;
};
