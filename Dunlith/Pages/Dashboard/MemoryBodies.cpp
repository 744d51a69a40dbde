// The bodies of the memory widgets: status, tasks, activity and the graph preview.
#include "Pages/Dashboard/DashboardBodies.h"

#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "Pages/Dashboard/MiniGraph.h"
#include "Pages/Dashboard/WidgetEmptyState.h"
#include "Pages/Memory/ReliabilityBar.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/RelativeTimeLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/ActivityIcon.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Installs the layout on the body, which then owns it. The callers add their rows and finish with
// a stretch, so the content sits at the top and spare height collects below it.
QVBoxLayout *column(QWidget *body, int spacing)
{
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// GradeDot stores the reference it is given, so whatever is returned here has to outlive the dot;
// a local copy would not do. A value outside the enum gets the same muted colour as an outdated
// memory.
const KelvoColor &gradeColor(Reliability grade)
{
    switch (grade) {
    case Reliability::Verified:
        return KelvoColor::success();
    case Reliability::Inferred:
        return KelvoColor::info();
    case Reliability::NeedsReview:
        return KelvoColor::warning();
    case Reliability::Outdated:
        return KelvoColor::textTertiary();
    }
    return KelvoColor::textTertiary();
}

// A filled 6 × 6 circle in a grade's colour.
class GradeDot : public QWidget
{
public:
    explicit GradeDot(const KelvoColor &color) : m_color(color) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would put a dark outline around the dot.
        painter.setPen(Qt::NoPen);
        // The colour is resolved at each paint, not when the dot is made, so a repaint uses what
        // color() gives at that moment.
        painter.setBrush(m_color.color());
        painter.drawEllipse(rect());
    }

private:
    const KelvoColor &m_color;
};

} // namespace

// Builds a key, a dot with a counted title, for each grade that has memories. The order comes from
// ReliabilityBar, so the keys follow the bar's segments. With 12 verified and 0 inferred, the
// inferred key is left out; a grade missing from the map counts as 0 too. The layout comes back
// without a parent, so the caller has to add it to one, as memoryStatus does.
QLayout *DashboardBodies::legend(const QMap<Reliability, qint64> &counts)
{
    // A key that does not fit beside the others goes to the next line, whole: a narrow widget
    // shows every key readable rather than cutting each.
    auto *keys = new FlowLayout(16);
    keys->setRowSpacing(4);
    for (const Reliability grade : ReliabilityBar::segmentOrder()) {
        const qint64 count = counts.value(grade, 0);
        if (count <= 0)
            continue;
        auto *entry = new QWidget;
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(new GradeDot(gradeColor(grade)));
        // countedTitle picks the wording for the count and leaves a place marker, which arg()
        // fills with the number grouped for the locale.
        row->addWidget(text(countedTitle(grade, count).arg(grouped(count)), KelvoFont::caption(),
                            KelvoColor::textSecondary()));
        keys->addWidget(entry);
    }
    return keys;
}


// Stacks the total with its caption, the reliability bar, its legend and, at the two largest
// sizes, the time of the last update. A total of zero or less ends in the empty state, so the rest
// can count on at least one memory.
QWidget *DashboardBodies::memoryStatus(const DashboardSnapshot &snapshot, BentoSize size)
{
    if (snapshot.totalMemories <= 0) {
        return new WidgetEmptyState(tr("Memory is empty"),
                                    tr("Memories appear here once an AI runs /setup or remembers something."));
    }
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 12);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(4);
    // Figure and caption share a baseline, so the two font sizes read as one line of text.
    figures->addWidget(text(grouped(snapshot.totalMemories), KelvoFont::h2(), KelvoColor::textPrimary()), 0,
                       Qt::AlignBaseline);
    // The caption agrees with the figure beside it, its project count with itself.
    const QString projects =
        KelvoFormat::counted(snapshot.projects.size(), tr("%1 project"), tr("%1 projects"));
    // The two counts take their forms separately: in English, 5 memories in one project read
    // “memories in 1 project” beside the 5.
    const QString caption = KelvoFormat::takesSingular(snapshot.totalMemories) ? tr("memory in %1") : tr("memories in %1");
    figures->addWidget(text(caption.arg(projects), KelvoFont::bodySmall(), KelvoColor::textTertiary()), 0,
                       Qt::AlignBaseline);
    figures->addStretch(1);
    layout->addLayout(figures);
    layout->addWidget(new ReliabilityBar(snapshot.reliability));
    layout->addLayout(legend(snapshot.reliability));
    // The time is optional, so it is tested before it is dereferenced below.
    if (snapshot.lastMemoryUpdate && isLarge(size)) {
        layout->addWidget(new RelativeTimeLabel(*snapshot.lastMemoryUpdate, KelvoFont::caption(),
                                                KelvoColor::textTertiary(), tr("Updated %1")));
    }
    layout->addStretch(1);
    return body;
}

// Lists tasks in the snapshot's order, without sorting them, up to the row limit for the size;
// further tasks are left out without a note. The rows are plain layouts in a normal column, not a
// FittingColumn, so the row limit alone decides how many are shown.
QWidget *DashboardBodies::activeTasks(const DashboardSnapshot &snapshot, BentoSize size)
{
    if (snapshot.tasks.isEmpty()) {
        return new WidgetEmptyState(tr("No open tasks"),
                                    tr("Tasks your AIs record with kelvo_remember show up here."));
    }
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 6);
    const int limit = DashboardWidgetContent::rowLimit(DashboardWidgetContent::List::rows, size);
    // first() must not be asked for more than the list holds, hence the smaller of the two
    // numbers: a Large widget allows 7 rows, but 4 tasks give first(4).
    for (const KelvoStore::OpenTask &entry : snapshot.tasks.first(std::min<qsizetype>(limit, snapshot.tasks.size()))) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // A status other than InProgress gets the plain, muted circle.
        const bool inProgress = entry.task.taskStatus == TaskStatus::InProgress;
        row->addWidget(new SymbolView(inProgress ? u"circle.lefthalf.filled"_symbol : u"circle"_symbol, 11,
                                      SymbolImage::Weight::Regular,
                                      inProgress ? KelvoColor::accent() : KelvoColor::textTertiary()));
        // The title takes the spare width, which keeps a project name, if there is one, at the
        // right edge.
        row->addWidget(text(entry.task.title, KelvoFont::bodySmall(), KelvoColor::textPrimary()), 1);
        if (entry.projectName)
            row->addWidget(text(*entry.projectName, KelvoFont::caption(), KelvoColor::textTertiary()));
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return body;
}

// Built like activeTasks, with the same row limits, but each row ends in a relative time. The
// entries keep the snapshot's order, so whether the newest come first is settled where the
// snapshot is filled.
QWidget *DashboardBodies::recentActivity(const DashboardSnapshot &snapshot, BentoSize size)
{
    if (snapshot.activity.isEmpty()) {
        return new WidgetEmptyState(tr("No activity yet"),
                                    tr("Every memory change and AI session is listed here."));
    }
    auto *body = new QWidget;
    QVBoxLayout *layout = column(body, 7);
    const int limit = DashboardWidgetContent::rowLimit(DashboardWidgetContent::List::rows, size);
    for (const KelvoActivity &activity : snapshot.activity.first(std::min<qsizetype>(limit, snapshot.activity.size()))) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *symbol = new SymbolView(activityIcon(activity.kind), 10, SymbolImage::Weight::Regular,
                                      KelvoColor::textTertiary());
        // A fixed width makes the messages start at the same place whatever the width of the icon.
        symbol->setFixedWidth(14);
        row->addWidget(symbol);
        row->addWidget(text(activity.message, KelvoFont::bodySmall(), KelvoColor::textPrimary()), 1);
        row->addSpacing(8);
        row->addWidget(new RelativeTimeLabel(activity.createdAt, KelvoFont::caption(), KelvoColor::textTertiary()));
        layout->addLayout(row);
    }
    layout->addStretch(1);
    return body;
}

// Shows the small graph alone at Small and beside two figures at the other sizes. The graph draws
// graphNodes while the first figure is totalMemories, a separate count, so the number need not
// match the dots.
QWidget *DashboardBodies::graphPreview(const DashboardSnapshot &snapshot, BentoSize size)
{
    if (snapshot.graphNodes.isEmpty()) {
        return new WidgetEmptyState(tr("Nothing to map yet"), tr("The graph grows as projects get memories."));
    }
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new MiniGraph(snapshot.graphNodes), 1);
    if (!isSmall(size)) {
        auto *figures = new QVBoxLayout;
        figures->setSpacing(4);
        // Together with the stretch at the end, this centres the figures vertically beside the
        // graph.
        figures->addStretch(1);
        figures->addWidget(text(grouped(snapshot.totalMemories), KelvoFont::h2(), KelvoColor::textPrimary()));
        figures->addWidget(text(KelvoFormat::takesSingular(snapshot.totalMemories) ? tr("node") : tr("nodes"),
                                KelvoFont::caption(), KelvoColor::textTertiary()));
        figures->addSpacing(4);
        figures->addWidget(text(grouped(snapshot.edgeCount), KelvoFont::h3(), KelvoColor::textPrimary()));
        figures->addWidget(text(KelvoFormat::takesSingular(snapshot.edgeCount) ? tr("link") : tr("links"),
                                KelvoFont::caption(), KelvoColor::textTertiary()));
        figures->addStretch(1);
        row->addLayout(figures);
    }
    return body;
}

