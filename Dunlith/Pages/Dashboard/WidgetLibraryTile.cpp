#include "Pages/Dashboard/WidgetLibraryTile.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

WidgetLibraryTile::WidgetLibraryTile(WidgetKind kind, Presence presence, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_presence(presence)
{
    setEnabled(presence == Presence::absent);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title(kind));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);

    auto *symbol = new SymbolView(systemImage(kind), 14, SymbolImage::Weight::Regular, KelvoColor::accent());
    symbol->setFixedWidth(20);
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont titleFont = KelvoFont::body();
    titleFont.setWeight(QFont::Medium);
    texts->addWidget(new KelvoLabel(title(kind), titleFont, KelvoColor::textPrimary()));
    auto *text = new KelvoLabel(summary(kind), KelvoFont::caption(), KelvoColor::textTertiary());
    text->setWrapping(true);
    texts->addWidget(text);
    row->addLayout(texts, 1);

    if (presence == Presence::onDashboard)
        row->addWidget(new Badge(tr("On dashboard"), KelvoTone::neutral), 0, Qt::AlignTop);
    KelvoPainting::followAppearance(this);
}

void WidgetLibraryTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), 10, KelvoColor::surface().color(), KelvoColor::borderSecondary().color());
}
