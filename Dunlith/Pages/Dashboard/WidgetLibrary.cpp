/*
 * Builds a fixed-width modal dialog with a two-column grid of tiles, one for each widget kind,
 * above a Close button. The tiles are made once and kept in m_tiles; afterwards only their
 * presence changes. Pressing one adds its kind to the store and accepts the dialog. Each change of
 * the layouts or of the active one marks the tiles anew from the store and then fits the dialog's
 * height to them.
 */
#include "Pages/Dashboard/WidgetLibrary.h"

#include "Dashboards/DashboardStore.h"
#include "Pages/Dashboard/WidgetLibraryTile.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

WidgetLibrary::WidgetLibrary(DashboardStore *store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setModal(true);
    setWindowTitle(tr("Widget library"));
    setFixedWidth(sheetWidth);
    setAutoFillBackground(true);
    // The palette holds a resolved colour and not the token, so the same lambda is also given to
    // followAppearance to set it again.
    const auto paintBackground = [this] {
        QPalette shade = palette();
        shade.setColor(QPalette::Window, KelvoColor::background().color());
        setPalette(shade);
    };
    paintBackground();
    KelvoPainting::followAppearance(this, paintBackground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new KelvoLabel(tr("Widget library"), KelvoFont::h2(), KelvoColor::textPrimary()));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int index = 0;
    for (const WidgetKind kind : allCases<WidgetKind>()) {
        // Each tile starts as absent; markPresentKinds sets the real state at the end of the
        // constructor.
        auto *tile = new WidgetLibraryTile(kind, WidgetLibraryTile::Presence::absent);
        connect(tile, &WidgetLibraryTile::clicked, this, [this, store, kind] {
            store->add(kind);
            accept();
        });
        // The tiles fill the grid row by row: index 3 goes to row 1, column 1.
        grid->addWidget(tile, index / 2, index % 2);
        m_tiles.append(tile);
        ++index;
    }
    column->addLayout(grid);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_close = new KelvoButton(tr("Close"), KelvoButtonKind::Ghost);
    connect(m_close, &KelvoButton::clicked, this, &QDialog::reject);
    footer->addWidget(m_close);
    column->addLayout(footer);

    // The signals report later changes only, so the first marking is done by hand.
    markPresentKinds();
    connect(store, &DashboardStore::layoutsChanged, this, &WidgetLibrary::markPresentKinds);
    connect(store, &DashboardStore::activeIDChanged, this, &WidgetLibrary::markPresentKinds);
}

// Reads the active layout afresh on each call, so one slot serves both signals. Several widgets of
// one kind count once in the set.
void WidgetLibrary::markPresentKinds()
{
    QSet<WidgetKind> present;
    for (const WidgetInstance &widget : m_store->active().widgets)
        present.insert(widget.kind);
    for (WidgetLibraryTile *tile : std::as_const(m_tiles))
        tile->setPresence(present.contains(tile->kind()) ? WidgetLibraryTile::Presence::onDashboard
                                                         : WidgetLibraryTile::Presence::absent);
    // A badge that comes or goes can change a tile's height, so the dialog is measured again.
    fitHeight();
}

void WidgetLibrary::fitHeight()
{
    // Activating the layout first brings pending size changes into the height read on the next
    // line.
    layout()->activate();
    setFixedHeight(layout()->totalHeightForWidth(sheetWidth));
}
