/*
 * Builds the row once from the project passed in, as a button whose content is child widgets in a
 * horizontal layout. Nothing of the project is kept, so a changed project needs a new row. The
 * paint handler replaces the button's own drawing and adds just the bottom line and the focus
 * ring.
 */
#include "Pages/Dashboard/DashboardProjectRow.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/RelativeTimeLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Projects/ProjectStatusText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

DashboardProjectRow::DashboardProjectRow(const KelvoProject &project, Summary summary, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and shows the ring; a click does not move the keyboard there.
    setFocusPolicy(Qt::TabFocus);
    // The button itself has no text set, so assistive tools get the project's name from here.
    setAccessibleName(project.name);
    auto *row = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top because paintEvent draws the line there.
    row->setContentsMargins(0, 7, 0, 8);
    row->setSpacing(12);

    auto *symbol = new SymbolView(u"folder"_symbol, 12, SymbolImage::Weight::Regular, KelvoColor::textTertiary());
    symbol->setFixedWidth(18);
    row->addWidget(symbol);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QFont nameFont = KelvoFont::body();
    nameFont.setWeight(QFont::Medium);
    texts->addWidget(new KelvoLabel(project.name, nameFont, KelvoColor::textPrimary()));
    if (summary == Summary::shown && !project.summary.isEmpty()) {
        texts->addWidget(
            new KelvoLabel(project.summary, KelvoFont::caption(), KelvoColor::textTertiary()));
    }
    // The stretch gives the spare width to the texts and keeps the badge and the date at the right
    // edge.
    row->addLayout(texts, 1);
    row->addSpacing(8);

    if (project.status != u"active")
        row->addWidget(new Badge(statusTitle(project.status), KelvoTone::neutral));
    const QDateTime when = project.lastActivityAt.value_or(project.updatedAt);
    row->addWidget(new RelativeTimeLabel(when, KelvoFont::caption(), KelvoColor::textTertiary()));
}

void DashboardProjectRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), KelvoColor::borderSecondary().color());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The ring is pulled in by one pixel at the top and bottom, so it stays clear of the line.
        KelvoPainting::focusRing(painter, QRectF(rect()).adjusted(0, 1, 0, -1), 6);
    }
}
