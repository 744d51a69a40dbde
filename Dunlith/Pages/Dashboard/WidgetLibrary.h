#pragma once

#include <QDialog>
#include <QList>

class DashboardStore;
class KelvoButton;
class WidgetLibraryTile;

// The sheet from which a widget is added to the active layout: one tile per kind, in the
// kinds' order, in two columns; the kinds the layout holds at the moment are marked and
// cannot be added again. A tile adds its kind and closes the sheet; "Close" and Escape close it
// and change nothing.
class WidgetLibrary : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetLibrary(DashboardStore *store, QWidget *parent = nullptr);

    static constexpr int sheetWidth = 620;

    const QList<WidgetLibraryTile *> &tiles() const { return m_tiles; }
    KelvoButton *closeButton() const { return m_close; }

private:
    void markPresentKinds();
    // As high as the tiles' wrapped texts need at the sheet's width.
    void fitHeight();

    DashboardStore *m_store;
    QList<WidgetLibraryTile *> m_tiles;
    KelvoButton *m_close;
};
