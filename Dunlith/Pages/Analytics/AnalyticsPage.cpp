/*
 * Builds the page once around an AnalyticsModel and redraws it from that model's signals. The
 * constructor lays out a scrolled column with the header, the loading card and a trailing stretch,
 * then showReport puts the report area between the last two. Choices in the header and the cache
 * toggle go to the model's setters, and the widgets change when the model signals back. A new
 * report replaces the whole report area, a cache-read change replaces the daily chart, and a
 * loading change just shows or hides what is there. m_charts, m_figures and m_memoryTexts mirror
 * what is on screen and must be refilled along with the widgets.
 */
#include "Pages/Analytics/AnalyticsPage.h"

#include "Analytics/AnalyticsModel.h"
#include "DesignSystem/Components/ActivitySpinner.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Pages/Analytics/AdaptiveGrid.h"
#include "Pages/Analytics/AnalyticsCharts.h"
#include "Pages/Memory/ReliabilityBar.h"
#include "Shell/Model/AppEnvironment.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// A count in the grammatical number the interface language gives it.
QString counted(qint64 count, const char *one, const char *other)
{
    // Both forms arrive as untranslated source texts and are localized here, so callers mark them
    // with QT_TRANSLATE_NOOP and must not localize them first.
    return KelvoFormat::counted(count, InterfaceLanguage::localized(one), InterfaceLanguage::localized(other));
}

KelvoLabel *text(const QString &shown, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    return new KelvoLabel(shown, font, color, parent);
}

// Installs the layout on the widget, so the widget must not have one yet: a QWidget takes a single
// layout.
QVBoxLayout *columnOf(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

KelvoSurface *card(QWidget *content)
{
    return kelvoSurface(content, 14, KelvoColor::surface(), 16);
}

// Stands in for a chart that has no rows. The parent may be null, since the layout the label is
// added to adopts it.
QWidget *noData(QWidget *parent)
{
    auto *label = text(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "No data for this period.")), KelvoFont::bodySmall(),
                       KelvoColor::textTertiary(), parent);
    label->setAlignment(Qt::AlignCenter);
    // Keeps an empty card from shrinking to the height of one line of text.
    label->setMinimumHeight(80);
    return label;
}
} // namespace

// The header and the loading card have to exist before showReport first runs, because it writes to
// the labels, the spinner and the card they create.
AnalyticsPage::AnalyticsPage(const AppEnvironment &environment, Clock clock, QWidget *parent)
    : QScrollArea(parent)
    , m_model(new AnalyticsModel(environment.kelvo, environment.usage, *environment.preferences, std::move(clock), this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    ScrollFocus::attach(this, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Analytics")));
    // With the bar permanently there, the width left for the cards does not change when a report
    // makes the page taller or shorter.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(content);
    column->setMaximumWidth(maximumContentWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(32, 32, 32, 32);
    m_column->setSpacing(24);
    // The column takes all the width up to maximumContentWidth, and the trailing stretch takes
    // what is left, so wide windows keep the content on the leading side. In a viewport 1600 wide
    // the column gets 1400 and the stretch 200.
    row->addWidget(column, 1);
    row->addStretch(0);

    m_column->addWidget(buildHeader());
    auto *loading = new LoadingState(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Reading Claude Code's local logs…")));
    loading->setMinimumHeight(200);
    m_loadingCard = card(loading);
    m_column->addWidget(m_loadingCard);
    // Holds the cards at the top when they are shorter than the viewport. The report area is
    // inserted before this stretch, not appended after it.
    m_column->addStretch(1);
    // Must come before the first showReport, which uses widget() as the parent of the report area.
    setWidget(content);

    // The palette stores a resolved colour as well, so it has to be set again when the appearance
    // changes. The viewport paints it because autoFillBackground is on.
    KelvoPainting::followAppearance(this, [this] {
        QPalette shades = viewport()->palette();
        shades.setColor(QPalette::Window, KelvoColor::background().color());
        viewport()->setPalette(shades);
        viewport()->setAutoFillBackground(true);
        // The charts hold resolved colours: draw them again in the new appearance.
        showReport();
    });
    // Each signal redraws no more than it needs: the whole report, the daily chart alone, or just
    // the visibility of the spinner, the loading card and the report area.
    connect(m_model, &AnalyticsModel::reportChanged, this, &AnalyticsPage::showReport);
    connect(m_model, &AnalyticsModel::hideCacheReadsChanged, this, &AnalyticsPage::showDailyChart);
    connect(m_model, &AnalyticsModel::usageStateChanged, this, &AnalyticsPage::updateLoading);
    showReport();
}

// Tells the model that the page has appeared on the first show alone. Later shows, such as coming
// back from another page, leave the model as it is.
void AnalyticsPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_model->appear();
}

bool AnalyticsPage::showsLoadingCard() const
{
    // isHidden tells whether the card itself was hidden, so the answer is right even while the
    // page is not on screen, where isVisible would be false either way.
    return !m_loadingCard->isHidden();
}

QString AnalyticsPage::periodStart() const
{
    return m_since->text();
}

QChartView *AnalyticsPage::chart(const QString &title) const
{
    // A title without an entry gives a null pointer. The key is the untranslated card title, so
    // lookups work the same in every interface language.
    return m_charts.value(title);
}

// Creates the spinner, the period picker and the "since" label that the later updates write to.
// The label starts empty and gets its text from showReport.
QWidget *AnalyticsPage::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KelvoLabel(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Analytics")), KelvoFont::h1(),
                                     KelvoColor::textPrimary(), header));
    auto *subtitle = new KelvoLabel(
        InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
            "Kelvo", "Real usage from Claude Code's local logs and Kelvo AI's memory. Estimates are labelled.")),
        KelvoFont::body(), KelvoColor::textSecondary(), header);
    subtitle->setWrapping(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    m_spinner = new ActivitySpinner(header);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_since = new KelvoLabel({}, KelvoFont::caption(), KelvoColor::textTertiary(), header);
    m_period = new KelvoSegmented({{7, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "7 days"))},
                                   {30, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "30 days"))},
                                   {90, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "90 days"))}},
                                  header);
    m_period->setAccessibleName(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Period")));
    // Set before the connection is made, so showing the model's current period does not send it
    // back to the model as a choice.
    m_period->setSelection(m_model->days());
    connect(m_period, &KelvoSegmented::selectionChanged, this,
            [this](const QVariant &days) { m_model->setDays(days.toInt()); });
    // The period's first instant under the picker, taking no width from the title.
    auto *period = new QVBoxLayout;
    period->setSpacing(4);
    period->addWidget(m_period, 0, Qt::AlignRight);
    period->addWidget(m_since, 0, Qt::AlignRight);
    row->addLayout(period);
    return header;
}

// The spinner and the cards follow two separate answers of the model. While usage loads with a
// report already showing, the spinner runs and the report stays; without a report, the loading
// card takes its place.
void AnalyticsPage::updateLoading()
{
    m_spinner->setVisible(m_model->usageLoading());
    const bool report = m_model->showsReport();
    // The loading card and the report area are hidden in opposition, so they are not both on the
    // page. The area is still null until showReport has first run.
    m_loadingCard->setHidden(report);
    if (m_reportArea)
        m_reportArea->setHidden(!report);
}

// Throws away the report area and builds it anew from the model's current report, then lets
// updateLoading decide whether it is seen. It also runs with an empty report, where the cards show
// their placeholders.
void AnalyticsPage::showReport()
{
    // Every figure counts the period's calendar days from the first one's midnight (AI
    // Activity counts 24-hour days back from now): the header says from when.
    const QList<QDate> &days = m_model->report().days;
    m_since->setText(days.isEmpty() ? QString()
                                    : InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "since %1"))
                                          .arg(KelvoFormat::dayTime(days.constFirst().startOfDay())));
    // Takes the cards, the charts, the toggle and the daily layout with it, since all of them are
    // its descendants. The map holds plain pointers to those charts, so it has to be emptied at
    // the same time.
    delete m_reportArea;
    m_charts.clear();
    m_reportArea = new QWidget(widget());
    QVBoxLayout *layout = columnOf(m_reportArea, 24);
    layout->addWidget(figureCards());

    auto *daily = new QWidget(m_reportArea);
    m_dailyLayout = columnOf(daily, 12);
    // The toggle is made again with each report, so its state is read from the model; otherwise a
    // new period would reset the user's choice.
    m_hideCacheReads = new KelvoToggle(
        InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Without cache reads (they are most of the volume)")),
        {.on = m_model->hideCacheReads()}, daily);
    connect(m_hideCacheReads, &KelvoToggle::toggled, m_model, &AnalyticsModel::setHideCacheReads);
    m_dailyLayout->addWidget(m_hideCacheReads, 0, Qt::AlignLeft);
    // The old content was deleted with the old report area. Without this reset, showDailyChart
    // would delete it a second time.
    m_dailyContent = nullptr;
    // The daily card goes in with just the toggle in it; showDailyChart then adds the chart or the
    // placeholder below.
    layout->addWidget(chartCard(QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Daily token usage")),
                                QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Claude Code · from the logs")), daily));
    showDailyChart();

    const AnalyticsReport &report = m_model->report();
    auto *grid = new AdaptiveGrid(420, 16, m_reportArea);
    // Adds one card to the grid. The title serves twice, as the heading and as the key in
    // m_charts, and a null view turns into the "no data" label.
    const auto chartCell = [&](const char *title, const char *note, QChartView *view) {
        grid->addCell(chartCard(QString::fromUtf8(title), QString::fromUtf8(note), chartOrNothing(QString::fromUtf8(title), view)));
    };
    // Emptiness is tested for each list on its own, so one card can show its placeholder while its
    // neighbours show charts.
    chartCell(QT_TRANSLATE_NOOP("Kelvo", "Context per request"), QT_TRANSLATE_NOOP("Kelvo", "Average tokens read per request"),
              report.contextPerRequest.isEmpty() ? nullptr
                                                 : AnalyticsCharts::contextChart(report.contextPerRequest, report.days, grid));
    chartCell(QT_TRANSLATE_NOOP("Kelvo", "Sessions per day"), QT_TRANSLATE_NOOP("Kelvo", "Claude Code logs + sessions logged in Kelvo"),
              report.sessionsPerDay.isEmpty() ? nullptr
                                              : AnalyticsCharts::sessionsChart(report.sessionsPerDay, report.days, grid));
    chartCell(QT_TRANSLATE_NOOP("Kelvo", "By model"), QT_TRANSLATE_NOOP("Kelvo", "All tokens"),
              report.byModel.isEmpty() ? nullptr : AnalyticsCharts::shareChart(report.byModel, grid));
    chartCell(QT_TRANSLATE_NOOP("Kelvo", "By project"), QT_TRANSLATE_NOOP("Kelvo", "Matched by folder"),
              report.byProject.isEmpty() ? nullptr : AnalyticsCharts::shareChart(report.byProject, grid));
    chartCell(QT_TRANSLATE_NOOP("Kelvo", "By account"), QT_TRANSLATE_NOOP("Kelvo", "Claude Code accounts"),
              report.byAccount.isEmpty() ? nullptr : AnalyticsCharts::shareChart(report.byAccount, grid));
    grid->addCell(memoryCard());
    layout->addWidget(grid);

    auto *footnote = new KelvoLabel(
        InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
            "Kelvo", "Claude Desktop keeps no token usage on this computer, and Anthropic offers no usage API for "
                     "Claude.ai subscriptions: only Claude Code usage is shown. Token counts come from the API "
                     "responses stored in Claude Code's logs; figures marked “estimate” are computed by Kelvo AI "
                     "(≈ 4 characters per token).")),
        KelvoFont::caption(), KelvoColor::textTertiary(), m_reportArea);
    footnote->setWrapping(true);
    layout->addWidget(footnote);
    // Index 0 is the header and 1 the loading card, so 2 puts the report below them and above the
    // stretch. Adding another fixed widget to the column means changing this index.
    m_column->insertWidget(2, m_reportArea);
    // The area has just been created and is not hidden yet, so the model's state has to be applied
    // to it once more.
    updateLoading();
}

// Replaces the chart under the toggle and leaves the toggle itself in place, so it keeps its
// keyboard focus and is not destroyed while its own signal is being handled. showReport must have
// set m_dailyLayout first.
void AnalyticsPage::showDailyChart()
{
    // Has to be the same source text as the card's title in showReport, because chart() finds the
    // daily chart by it.
    const QString title = QStringLiteral("Daily token usage");
    delete m_dailyContent;
    // Needed for a report without rows: the placeholder is not entered in the map, so the old
    // entry would go on pointing to the deleted chart.
    m_charts.remove(title);
    const QList<AnalyticsReport::DayTokens> rows = m_model->dailyRows();
    m_dailyContent = chartOrNothing(
        title, rows.isEmpty() ? nullptr : AnalyticsCharts::dailyChart(rows, m_model->report().days, nullptr));
    m_dailyLayout->addWidget(m_dailyContent);
}

// Enters real charts in m_charts and leaves placeholders out, which is how chart() comes to return
// null for a card without data. The map is keyed by the source text, while the accessible name is
// localized.
QWidget *AnalyticsPage::chartOrNothing(const QString &title, QChartView *chart)
{
    if (!chart)
        return noData(nullptr);
    chart->setAccessibleName(InterfaceLanguage::localized(title));
    m_charts.insert(title, chart);
    return chart;
}

// Localizes the title and the note itself, so callers pass source texts. The content may come with
// another parent or none; adding it to the layout moves it into the card.
QWidget *AnalyticsPage::chartCard(const QString &title, const QString &note, QWidget *content)
{
    auto *box = new QWidget;
    QVBoxLayout *layout = columnOf(box, 12);
    // The note trails the title; where both do not fit on one line it goes under it.
    auto *titleRow = new QWidget(box);
    auto *titleFlow = new FlowLayout(12, titleRow);
    titleFlow->setRowSpacing(4);
    KelvoLabel *heading = text(InterfaceLanguage::localized(title), KelvoFont::h3(), KelvoColor::textPrimary(), titleRow);
    heading->setWrapping(true);
    titleFlow->addWidget(heading);
    KelvoLabel *caption = text(InterfaceLanguage::localized(note), KelvoFont::caption(), KelvoColor::textTertiary(), titleRow);
    caption->setWrapping(true);
    titleFlow->addWidget(caption);
    // Sends the note to the far end of its line, in the middle of the row's height.
    titleFlow->setAlignment(caption, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(titleRow);
    layout->addWidget(content);
    return card(box);
}

// Fills m_figures first and draws the cards from it, so figures() returns the very texts on
// screen. The grid's parent is m_reportArea, which showReport must have replaced by then.
QWidget *AnalyticsPage::figureCards()
{
    const AnalyticsReport &report = m_model->report();
    const UsageTotals &t = report.totals;
    // The denominator of the cache share. With 750 tokens read from cache out of a context of
    // 1000, percent gets 0.75; with no context there is nothing to divide by and the card shows a
    // dash. Both sides are turned into doubles, as whole-number division would give 0 for any
    // share below the full context.
    const qint64 context = t.context();
    m_figures = {
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Tokens processed")), KelvoFormat::compact(t.tokens()),
         counted(t.requests, QT_TRANSLATE_NOOP("Kelvo", "%1 request"), QT_TRANSLATE_NOOP("Kelvo", "%1 requests"))},
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Output tokens")), KelvoFormat::compact(t.output),
         InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Written by the models"))},
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Read from cache")),
         context == 0 ? QStringLiteral("—") : KelvoFormat::percent(double(t.cacheRead) / double(context)),
         InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "of the context"))},
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Sessions")), KelvoFormat::integer(report.sessions),
         counted(report.activeProjects, QT_TRANSLATE_NOOP("Kelvo", "%1 Kelvo project"),
                 QT_TRANSLATE_NOOP("Kelvo", "%1 Kelvo projects"))},
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Context served")), KelvoFormat::integer(report.contextsServed),
         InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "~%1 tokens · estimate")).arg(KelvoFormat::compact(report.contextTokensEstimate))},
        {InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Prompt savings")),
         QStringLiteral("~") + KelvoFormat::compact(report.promptSavingsEstimate),
         counted(report.promptsSaved, QT_TRANSLATE_NOOP("Kelvo", "%1 saved prompt · estimate"),
                 QT_TRANSLATE_NOOP("Kelvo", "%1 saved prompts · estimate"))},
    };
    auto *grid = new AdaptiveGrid(170, 16, m_reportArea);
    for (const auto &[label, value, hint] : m_figures) {
        auto *box = new QWidget;
        QVBoxLayout *layout = columnOf(box, 4);
        KelvoLabel *title = text(label, KelvoFont::metadata(), KelvoColor::textTertiary(), box);
        // Applies to this label widget; the entry in m_figures keeps the case of the localized
        // text.
        title->setUppercase(true);
        layout->addWidget(title);
        layout->addWidget(text(value, KelvoFont::h2(), KelvoColor::textPrimary(), box));
        KelvoLabel *caption = text(hint, KelvoFont::caption(), KelvoColor::textTertiary(), box);
        caption->setWrapping(true);
        layout->addWidget(caption);
        grid->addCell(card(box));
    }
    return grid;
}

// Builds the reliability bar with three figures below it, or a single line when there are no
// memories. Both paths refill m_memoryTexts, so memoryTexts() matches the card that is shown.
QWidget *AnalyticsPage::memoryCard()
{
    const AnalyticsReport &report = m_model->report();
    // Adds up the memories of all reliability levels. Counts of 3, 0 and 5 give 8, which the first
    // figure's caption shows as "verified (8 memories)".
    qint64 total = 0;
    for (const qint64 count : report.reliability)
        total += count;
    auto *content = new QWidget;
    QVBoxLayout *layout = columnOf(content, 12);
    // Each report builds this card again, so the texts of the previous one have to go before new
    // ones are appended.
    m_memoryTexts.clear();
    // Returns before the bar and the verified share, which have nothing to show when no memory is
    // counted.
    if (total == 0) {
        const QString none = InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "No memories yet."));
        m_memoryTexts.append(none);
        layout->addWidget(text(none, KelvoFont::bodySmall(), KelvoColor::textTertiary(), content));
        return chartCard(QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Memory efficiency")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Kelvo AI memory")), content);
    }
    layout->addWidget(new ReliabilityBar(report.reliability, content));
    auto *stats = new QHBoxLayout;
    stats->setSpacing(24);
    // In the first pair the number is part of the caption, so counted() fills it in. In the second
    // the number stands above the caption, so just the wording is chosen by takesSingular.
    const std::pair<QString, QString> figures[] = {
        {KelvoFormat::percent(report.verifiedShare()),
         counted(total, QT_TRANSLATE_NOOP("Kelvo", "verified (%1 memory)"), QT_TRANSLATE_NOOP("Kelvo", "verified (%1 memories)"))},
        {KelvoFormat::integer(report.contextsServed),
         InterfaceLanguage::localized(KelvoFormat::takesSingular(report.contextsServed)
                                          ? QT_TRANSLATE_NOOP("Kelvo", "context served")
                                          : QT_TRANSLATE_NOOP("Kelvo", "contexts served"))},
        {QStringLiteral("~") + KelvoFormat::compact(report.averagePromptTokensEstimate),
         InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "tokens per prompt · estimate"))},
    };
    for (const auto &[value, caption] : figures) {
        auto *stat = new QVBoxLayout;
        stat->setSpacing(2);
        stat->addWidget(text(value, KelvoFont::h3(), KelvoColor::textPrimary(), content));
        KelvoLabel *under = text(caption, KelvoFont::caption(), KelvoColor::textTertiary(), content);
        under->setWrapping(true);
        stat->addWidget(under);
        stats->addLayout(stat);
        // Value before caption, the order in which the two labels stand in the card.
        m_memoryTexts << value << caption;
    }
    // Takes the spare width, so the figures stay together instead of spreading across the card.
    stats->addStretch(1);
    layout->addLayout(stats);
    return chartCard(QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Memory efficiency")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvo", "Kelvo AI memory")), content);
}
