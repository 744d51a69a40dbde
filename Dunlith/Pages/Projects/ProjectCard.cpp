/*
 * Builds the card once from a project and its figures, as a column of head row, summary, progress
 * and statistics, and afterwards only repaints it. The helper functions return widgets without a
 * parent, which the card's layout adopts. The child widgets let the mouse through, so the whole
 * surface acts as one button. Hover events set a target of 0 or 1 on an animated value, and
 * painting mixes the resting and hovered colors by that value.
 */
#include "Pages/Projects/ProjectCard.h"

#include "DesignSystem/Components/AnimatedValue.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/SymbolTile.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Projects/TextLabel.h"
#include "Projects/ProjectListing.h"
#include "Projects/ProjectStatusText.h"
#include "Projects/TaskProgress.h"
#include "Shell/Model/AppDestination.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kRadius = 14;
// The progress area has this height with or without tasks, so the statistics under it don't move
// from card to card.
constexpr int kProgressHeight = 34;

QWidget *headRow(const KelvoProject &project)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new SymbolTile(u"folder.fill"_symbol, {.side = 32, .radius = 10, .pointSize = 14}));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(textLabel(project.name, KelvoFont::h3(), KelvoColor::textPrimary()));
    titles->addWidget(textLabel(ProjectCard::tr("Updated %1").arg(KelvoFormat::relative(ProjectListing::activityDate(project))),
                                KelvoFont::caption(), KelvoColor::textTertiary()));
    // The stretch of 1 gives the titles all spare width and pushes a badge to the right edge.
    layout->addLayout(titles, 1);
    if (project.status != QLatin1String("active"))
        layout->addWidget(new Badge(statusTitle(project.status), KelvoTone::neutral), 0, Qt::AlignTop);
    return row;
}

QWidget *progressArea(const KelvoStore::ProjectStats &stats)
{
    auto *area = new QWidget;
    area->setFixedHeight(kProgressHeight);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // Takes up the height left over, so the bar or the line of text sits at the bottom of the
    // area.
    layout->addStretch(1);
    // Without a fraction there is nothing to draw a bar from, so a text takes its place instead of
    // an empty bar.
    if (const auto fraction = TaskProgress::fraction(stats))
        layout->addWidget(new ProgressIndicator(*fraction, ProjectCard::progressText(stats)));
    else
        layout->addWidget(textLabel(ProjectCard::tr("No tasks yet"), KelvoFont::caption(), KelvoColor::textTertiary()));
    return area;
}

QWidget *figure(const QString &symbol, const QString &text)
{
    auto *item = new QWidget;
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new SymbolView(symbol, 10, SymbolImage::Weight::Regular, KelvoColor::textTertiary()));
    layout->addWidget(textLabel(text, KelvoFont::caption(), KelvoColor::textTertiary()));
    return item;
}

QWidget *statisticsRow(const KelvoStore::ProjectStats &stats)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(figure(systemImage(AppDestination::memory), ProjectCard::memoriesText(stats.memories)));
    layout->addStretch(1);
    layout->addWidget(figure(u"sparkles"_symbol, stats.lastClient.value_or(ProjectCard::tr("No sessions yet"))));
    return row;
}

} // namespace

ProjectCard::ProjectCard(const KelvoProject &project, const KelvoStore::ProjectStats &stats, QWidget *parent)
    : QAbstractButton(parent)
    , m_project(project)
    , m_hover(new AnimatedValue(this, 150, QEasingCurve::OutCubic))
{
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute; without it event()
    // would never see them.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred, QSizePolicy::PushButton));
    setAccessibleName(project.name + QStringLiteral(", ") + memoriesText(stats.memories));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(headRow(project));
    const bool hasSummary = !project.summary.isEmpty();
    m_summary = wrappedLabel(hasSummary ? project.summary : tr("No description yet."), KelvoFont::bodySmall(),
                             hasSummary ? KelvoColor::textSecondary() : KelvoColor::textTertiary());
    m_summary->setMaximumLines(2);
    // Keeps room for two lines even when the summary fills one, so the rows below start at the
    // same height on cards of equal width. Together with the maximum of two lines this fixes the
    // summary's height.
    m_summary->setMinimumHeight(2 * QFontMetrics(KelvoFont::bodySmall()).lineSpacing());
    layout->addWidget(m_summary);
    layout->addWidget(progressArea(stats));
    layout->addWidget(statisticsRow(stats));
    // Must come after the last addWidget(): findChildren() goes through the whole tree, but only
    // finds what the layout has already adopted. A child added later would take the clicks that
    // belong to the card.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    KelvoPainting::followAppearance(this);
}

QString ProjectCard::progressText(const KelvoStore::ProjectStats &stats)
{
    // The noun agrees with the total: %1 is the total, %2 the tasks done.
    return KelvoFormat::counted(stats.tasksTotal, tr("%2 of %1 task done"), tr("%2 of %1 tasks done"))
        .arg(KelvoFormat::integer(stats.tasksDone));
}

QString ProjectCard::memoriesText(qint64 count)
{
    return KelvoFormat::counted(count, tr("%1 memory"), tr("%1 memories"));
}

int ProjectCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize ProjectCard::sizeHint() const
{
    return layout()->totalSizeHint();
}

bool ProjectCard::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovered(true);
        break;
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    // The hover events go on to the button as well, so its own handling stays intact.
    return QAbstractButton::event(event);
}

void ProjectCard::setHovered(bool hovered)
{
    // A repeated event for the same state must not start the animation again.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover->animateTo(hovered ? 1 : 0);
}

void ProjectCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // 0 at rest, 1 when hovered and in between while the animation runs; fill and border use the
    // same value, so they change together.
    const qreal t = m_hover->value();
    const QColor fill = KelvoPainting::mix(KelvoColor::surface().color(), KelvoColor::elevated().color(), t);
    const QColor border = KelvoPainting::mix(KelvoColor::borderSecondary().color(), KelvoColor::borderPrimary().color(), t);
    KelvoPainting::fillShape(painter, rect(), kRadius, fill, border);
    if (hasFocus())
        KelvoPainting::focusRing(painter, rect(), kRadius);
}
