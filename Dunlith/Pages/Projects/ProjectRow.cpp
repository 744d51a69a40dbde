/*
 * Lays out one project as a line of a list: icon, name over a detail text, an optional badge and
 * three right-aligned figures. The texts are made once in the constructor from the project and its
 * stats, so new values need a new row. Only the divider changes later, and it is painted by the
 * row itself together with the focus ring.
 */
#include "Pages/Projects/ProjectRow.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Projects/TextLabel.h"
#include "Projects/ProjectListing.h"
#include "Projects/ProjectStatusText.h"
#include "Projects/TaskProgress.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

KelvoLabel *rightAligned(const QString &text, const QFont &font, const KelvoColor &color, int width)
{
    KelvoLabel *label = textLabel(text, font, color);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width makes the figures of separate rows line up as columns, although each row has a
    // layout of its own.
    label->setFixedWidth(width);
    return label;
}

QString detailText(const KelvoProject &project)
{
    // The first of these that exists wins: the summary, the root path, then the placeholder.
    if (!project.summary.isEmpty())
        return project.summary;
    if (project.rootPath)
        return *project.rootPath;
    return ProjectRow::tr("No description yet.");
}

} // namespace

ProjectRow::ProjectRow(const KelvoProject &project, const KelvoStore::ProjectStats &stats, QWidget *parent)
    : QAbstractButton(parent)
    , m_project(project)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(project.name);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    auto *icon = new SymbolView(u"folder"_symbol, 14, SymbolImage::Weight::Regular, KelvoColor::textSecondary());
    icon->setFixedWidth(20);
    layout->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    QFont nameFont = KelvoFont::body();
    nameFont.setWeight(QFont::Medium);
    texts->addWidget(textLabel(project.name, nameFont, KelvoColor::textPrimary()));
    m_detail = textLabel(detailText(project), KelvoFont::caption(), KelvoColor::textTertiary());
    texts->addWidget(m_detail);
    // The texts take the spare width. The badge comes before the fixed columns, so a row with one
    // narrows its texts and leaves the columns in place.
    layout->addLayout(texts, 1);

    if (project.status != QLatin1String("active"))
        layout->addWidget(new Badge(statusTitle(project.status), KelvoTone::neutral));
    const QFont &figures = KelvoFont::bodySmall();
    m_percent = rightAligned(percentText(stats), figures, KelvoColor::textSecondary(), 50);
    layout->addWidget(m_percent);
    layout->addWidget(rightAligned(KelvoFormat::integer(stats.memories), figures, KelvoColor::textSecondary(), 48));
    layout->addWidget(rightAligned(KelvoFormat::relative(ProjectListing::activityDate(project)),
                                   KelvoFont::caption(), KelvoColor::textTertiary(), 110));
    // Run last, once the layout owns all the labels, so that a click on any of them reaches the
    // row.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    KelvoPainting::followAppearance(this);
}

QString ProjectRow::percentText(const KelvoStore::ProjectStats &stats)
{
    const auto percent = TaskProgress::percent(stats);
    // The formatter takes a fraction, so 13 becomes 0.13 and shows as "13 %". The conversion to
    // double keeps the division from being done in whole numbers. No percent at all gives the
    // dash.
    return percent ? KelvoFormat::percent(double(*percent) / 100) : QStringLiteral("—");
}

void ProjectRow::setDividerAbove(bool divider)
{
    if (divider == m_divider)
        return;
    m_divider = divider;
    update();
}

void ProjectRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_divider)
        painter.fillRect(QRect(0, 0, width(), 1), KelvoColor::borderSecondary().color());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn 2 points inside the edges, as painting is clipped to the row and a ring on the
        // edge could lose its outer part.
        KelvoPainting::focusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 8);
    }
}
