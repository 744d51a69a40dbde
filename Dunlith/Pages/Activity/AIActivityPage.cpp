/*
 * Shows the model's sessions as a filtered list, with the selected session's detail beside it or,
 * on a narrow page, in its place. The filter selects write to ActivityModel through
 * applyFilterChange(), and the model's signals bring the result back to the counts, list, options
 * and detail. The selection takes the same round trip: opening a row, closing the detail or
 * pressing Escape only sets the model's selected id, and showDetail() reacts to the change. The
 * model is started by the first show, not by the constructor.
 */
#include "Pages/Activity/AIActivityPage.h"

#include "Activity/ActivityModel.h"
#include "Activity/TimelineListModel.h"
#include "DesignSystem/Components/ActivitySpinner.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/OpenableListView.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Pages/Activity/SessionDetail.h"
#include "Pages/Activity/TimelineDelegate.h"
#include "Shell/Model/AppEnvironment.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {
// Makes a rule one pixel thick. Its colour is set through the palette so that it can be renewed
// with the appearance, and a plain child QWidget paints that Window colour only with autofill on.
QWidget *line(Qt::Orientation orientation, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        widget->setFixedHeight(1);
    else
        widget->setFixedWidth(1);
    KelvoPainting::followAppearance(widget, [widget] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, KelvoColor::borderSecondary().color());
        widget->setPalette(palette);
    });
    widget->setAutoFillBackground(true);
    return widget;
}

// In the selects an invalid QVariant means that nothing is filtered, the same as an empty
// optional. optionalText() is the way back: nullopt becomes QVariant() and then nullopt again,
// while an empty string remains a value.
QVariant optionalValue(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<QString> optionalText(const QVariant &value)
{
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The first option carries the invalid value that means no filter; after it, each string serves as
// both value and title. Two strings therefore give three options.
KelvoOptions dataOptions(const QString &allTitle, const QStringList &values)
{
    KelvoOptions options{{QVariant(), allTitle}};
    for (const QString &value : values)
        options.append({value, value});
    return options;
}
// On a short window the message scrolls instead of taking the height the filters need.
QScrollArea *scrolling(QWidget *content, const QString &name)
{
    // Created without a parent: the stack adopts the area in addWidget(), and the area adopts the
    // content in setWidget().
    auto *area = new QScrollArea;
    ScrollFocus::attach(area, name);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which matters because the horizontal scroll bar is
    // off and anything wider would be out of reach.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

} // namespace

// An empty clock means the system time. The order of the steps matters: the header is built first
// and reads the filter of m_model, which the initialiser list has already created, while m_view
// exists only once the stack is filled. Nothing before that point may start a filter change,
// because applyFilterChange() scrolls m_view.
AIActivityPage::AIActivityPage(const AppEnvironment &environment, Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_model(new ActivityModel(environment.kelvo, environment.usage, m_clock, this))
    , m_list(new TimelineListModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(line(Qt::Horizontal, this));

    auto *body = new QHBoxLayout;
    m_body = body;
    body->setSpacing(0);
    // The order of the pages is fixed: 0 is loading, 1 is the empty state and 2 is the list.
    // showLoading() and content() use these numbers, so a page added in between has to be matched
    // in both.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(new LoadingState(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Reading Claude Code's local logs…")),
                                        m_stack));
    const QString noSessions = InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "No sessions"));
    m_stack->addWidget(scrolling(new EmptyState(
        QStringLiteral("clock.arrow.circlepath"), noSessions,
        InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Claude Code sessions appear here from its local logs. Claude Desktop "
                                                  "keeps no logs on this computer: its sessions appear once logged "
                                                  "through Kelvo AI's MCP server (/set).")),
        std::nullopt, {}, m_stack), noSessions));
    m_view = new OpenableListView(m_stack);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAccessibleName(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Sessions")));
    m_view->setModel(m_list);
    // The delegate asks the page for its day titles, so "Today" and "Yesterday" follow the same
    // clock that the model was given.
    m_view->setItemDelegate(new TimelineDelegate([this](const QDate &day) { return dayTitle(day); }, m_view));
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->viewport()->setAutoFillBackground(false);
    // A row without an item id selects nothing. For the others only the model is told; the
    // highlight and the detail follow from selectedChanged.
    connect(m_view, &OpenableListView::opened, this, [this](const QModelIndex &index) {
        const QVariant id = index.data(TimelineListModel::ItemIdRole);
        if (id.isValid())
            m_model->setSelectedId(id.toString());
    });
    m_stack->addWidget(m_view);
    body->addWidget(m_stack, 1);
    m_detailLine = line(Qt::Vertical, this);
    m_detailLine->hide();
    body->addWidget(m_detailLine);
    layout->addLayout(body, 1);

    setAutoFillBackground(true);
    // The callback uses m_view, so it is registered after the list has been created. The viewport
    // does not fill its own background and is repainted here along with the page's new colour.
    KelvoPainting::followAppearance(this, [this] {
        QPalette shades = palette();
        shades.setColor(QPalette::Window, KelvoColor::background().color());
        setPalette(shades);
        m_view->viewport()->update();
    });

    connect(m_model, &ActivityModel::timelineChanged, this, &AIActivityPage::showTimeline);
    connect(m_model, &ActivityModel::filterChanged, this, &AIActivityPage::showCounts);
    connect(m_model, &ActivityModel::projectsChanged, this, &AIActivityPage::updateProjectOptions);
    connect(m_model, &ActivityModel::selectedChanged, this, &AIActivityPage::showDetail);
    connect(m_model, &ActivityModel::usageLoadingChanged, this, [this] { showLoading(m_model->usageLoading()); });
    // The signals above report changes only, so the state the model has now is read once by hand.
    // showTimeline() also fills the provider and account options.
    updateProjectOptions();
    showTimeline();
    showLoading(m_model->usageLoading());
}

QWidget *AIActivityPage::buildHeader()
{
    auto *header = new QWidget(this);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(32, 16, 32, 16);
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KelvoLabel(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "AI Activity")), KelvoFont::h1(),
                                     KelvoColor::textPrimary(), header));
    m_counts = new KelvoLabel({}, KelvoFont::body(), KelvoColor::textSecondary(), header);
    m_counts->setWrapping(true);
    titles->addWidget(m_counts);
    titleRow->addLayout(titles, 1);
    m_spinner = new ActivitySpinner(header);
    titleRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_refresh = new KelvoButton(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Refresh")),
                                KelvoButtonKind::Secondary, KelvoControlSize::Regular, header);
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    connect(m_refresh, &KelvoButton::clicked, m_model, &ActivityModel::refresh);
    titleRow->addWidget(m_refresh, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    column->addWidget(buildFilters());
    return header;
}

QWidget *AIActivityPage::buildFilters()
{
    // The filters wrap onto a second row on a narrow window.
    auto *row = new QWidget(this);
    auto *layout = new FlowLayout(12, row);
    const ActivityFilter &filter = m_model->filter();

    // Project, provider and account start without options. updateProjectOptions() and
    // updateSourceOptions() fill them from the model at the end of the constructor and again when
    // its data changes.
    m_project = new KelvoSelect(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Project")), {}, row);
    // A long project name is cut rather than pushing the other filters to a second row.
    m_project->setMaximumWidth(240);
    // The label is only heard, never shown: a screen reader says it in the interface's
    // language, as it says "All AIs" beside it.
    m_provider = new KelvoSelect(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "AI")), {}, row);
    m_account = new KelvoSelect(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Account")), {}, row);
    m_days = new KelvoSelect(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Date")),
                             {{1, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Last 24 hours"))},
                              {7, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Last 7 days"))},
                              {30, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Last 30 days"))},
                              {90, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Last 90 days"))},
                              {QVariant(), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "All time"))}},
                             row);
    m_status = new KelvoSelect(
        InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Status")),
        {{toRaw(ActivityFilter::Status::all), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Any status"))},
         {toRaw(ActivityFilter::Status::synced), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Synced with Kelvo"))},
         {toRaw(ActivityFilter::Status::notSynced), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Not synced"))}},
        row);
    // These selections are set before the signals are connected, so showing the model's starting
    // filter cannot come back as a filter change while m_view does not exist yet.
    m_days->setSelection(filter.days ? QVariant(*filter.days) : QVariant());
    m_status->setSelection(toRaw(filter.status));

    connect(m_project, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        applyFilterChange([&](ActivityFilter &f) { f.project = optionalText(value); });
    });
    connect(m_provider, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        applyFilterChange([&](ActivityFilter &f) { f.provider = optionalText(value); });
    });
    connect(m_account, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        applyFilterChange([&](ActivityFilter &f) { f.account = optionalText(value); });
    });
    connect(m_days, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        // "All time" carries an invalid value and has to become nullopt; toInt() alone would turn
        // it into a filter of 0 days.
        applyFilterChange([&](ActivityFilter &f) { f.days = value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt; });
    });
    connect(m_status, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        applyFilterChange([&](ActivityFilter &f) {
            // A raw value that matches no status counts as "Any status" rather than leaving the
            // filter undefined.
            f.status = fromRaw<ActivityFilter::Status>(value.toString()).value_or(ActivityFilter::Status::all);
        });
    });
    for (KelvoSelect *select : filterSelects())
        layout->addWidget(select);
    return row;
}

// Each select changes one field on a copy of the model's current filter, so the other fields
// survive: picking "Last 7 days" keeps the chosen project. The model receives the whole filter in
// one call.
void AIActivityPage::applyFilterChange(const std::function<void(ActivityFilter &)> &change)
{
    ActivityFilter filter = m_model->filter();
    change(filter);
    m_model->setFilter(filter);
    // Another filter is another list: it reads from its top.
    m_view->scrollToTop();
}

// This is also the order of the filters on the row, since buildFilters() adds them from this list.
// The pointers are set in buildFilters(), so the list is of use only after the five selects have
// been created there.
QList<KelvoSelect *> AIActivityPage::filterSelects() const
{
    return {m_project, m_provider, m_account, m_days, m_status};
}

void AIActivityPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page is shown again each time the user returns to it, but the model must be started only
    // once. The flag is set before appear(), so a show event arriving during that call does not
    // start it twice.
    if (m_appeared)
        return;
    m_appeared = true;
    m_model->appear();
}

// The answer is read from the stack itself, so it cannot drift from what is shown; the numbers
// follow the order in which the constructor adds the pages.
AIActivityPage::Content AIActivityPage::content() const
{
    if (m_stack->currentIndex() == 0)
        return Content::loading;
    return m_stack->currentIndex() == 1 ? Content::empty : Content::list;
}

QString AIActivityPage::countsText() const
{
    return m_counts->shownText();
}

// Today is worked out at each call, so titles move on after midnight when they are next asked for.
// With the clock at 00:30 on 10 May, 9 May is "Yesterday" and 8 May gets its weekday and date.
QString AIActivityPage::dayTitle(const QDate &day) const
{
    const QDate today = m_clock().toLocalTime().date();
    if (day == today)
        return InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Today"));
    if (day == today.addDays(-1))
        return InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Yesterday"));
    return KelvoFormat::date(day.startOfDay(), DateForm::weekdayDayMonth);
}

void AIActivityPage::showCounts()
{
    // "%2 of %1": the grammatical number follows the count of all sessions.
    const qsizetype all = m_model->all().size();
    const QString visible = KelvoFormat::integer(m_model->visible().size());
    // The date filter counts back whole 24-hour days from now (the Analytics page counts
    // calendar days from midnight): the line says from when, so the two counts explain each
    // other. "All time" has no start to say.
    if (const std::optional<int> days = m_model->filter().days) {
        // For 7 days this goes back 7 × 86400 = 604800 seconds. The cast comes before the
        // multiplication, so the product is computed in 64 bits and a large number of days cannot
        // overflow an int.
        const QString since = KelvoFormat::dayTime(m_model->now().addSecs(-qint64(*days) * 86400));
        // arg() fills the lowest-numbered markers still present, so counted() must have replaced
        // %1 by then; visible then lands in %2 and since in %3. With 3 of 12 sessions visible the
        // line begins "3 of 12 sessions since".
        m_counts->setText(KelvoFormat::counted(
                              all,
                              InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
                                  "Kelvo", "%2 of %1 session since %3 · from Claude Code's local logs and sessions "
                                           "logged in Kelvo AI")),
                              InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
                                  "Kelvo", "%2 of %1 sessions since %3 · from Claude Code's local logs and sessions "
                                           "logged in Kelvo AI")))
                              .arg(visible, since));
    } else {
        m_counts->setText(KelvoFormat::counted(
                              all,
                              InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
                                  "Kelvo", "%2 of %1 session · from Claude Code's local logs and sessions logged in "
                                           "Kelvo AI")),
                              InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
                                  "Kelvo", "%2 of %1 sessions · from Claude Code's local logs and sessions logged in "
                                           "Kelvo AI")))
                              .arg(visible));
    }
}

// The items go in before the selected id, so that the id is applied to the new rows. showLoading()
// comes last because the list may just have become empty or stopped being so, which decides the
// page of the stack.
void AIActivityPage::showTimeline()
{
    showCounts();
    m_list->setItems(m_model->visible());
    m_list->setSelectedId(m_model->selectedId());
    updateSourceOptions();
    showLoading(m_model->usageLoading());
}

void AIActivityPage::showLoading(bool loading)
{
    m_spinner->setVisible(loading);
    m_refresh->setEnabled(!loading);
    const bool nothing = m_model->visible().isEmpty();
    // The loading page is for the first read only. Later reads leave the list or the empty state
    // in place and show just the spinner, so a refresh does not make the content flicker away.
    if (nothing && loading && !m_model->usageLoaded())
        m_stack->setCurrentIndex(0);
    else
        m_stack->setCurrentIndex(nothing ? 1 : 2);
}

void AIActivityPage::showDetail()
{
    m_list->setSelectedId(m_model->selectedId());
    // The focus is noted before anything is hidden or replaced, because hiding the widget that
    // holds the keyboard moves the focus and the answer would be lost.
    const QWidget *focused = QApplication::focusWidget();
    const bool listHadKeyboard = focused == m_view;
    // Deleted once the keyboard has a place: a widget deleted with it hands it to nothing.
    const std::unique_ptr<SessionDetail> old(std::exchange(m_detail, nullptr));
    const bool detailHadKeyboard = old && focused && old->isAncestorOf(focused);
    // When one session replaces another, a new detail is built and the old one lives until the
    // function returns. With no selection m_detail stays null, which arrangeBody() and
    // keyPressEvent() read as closed.
    if (const std::optional<TimelineItem> &selected = m_model->selected()) {
        m_detail = new SessionDetail(*selected, this);
        connect(m_detail, &SessionDetail::closeRequested, this, [this] { m_model->setSelectedId(std::nullopt); });
        m_body->addWidget(m_detail);
    }
    // This has to come before the focus decision, which depends on whether the list is still
    // visible at the new layout.
    arrangeBody();
    QWidget *keyboard = nullptr;
    // The keyboard moves into the detail if it was in the previous one, or if the list that had it
    // is now covered; a list that remains visible keeps it. When the detail closes, the keyboard
    // returns to the list, provided the list is the page on show.
    if (m_detail && (detailHadKeyboard || (listHadKeyboard && !m_view->isVisible())))
        keyboard = TabOrder::firstControl(m_detail);
    else if (!m_detail && detailHadKeyboard && m_view->isVisible())
        keyboard = m_view;
    if (keyboard)
        keyboard->setFocus(Qt::OtherFocusReason);
}

void AIActivityPage::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up only while a detail is open. Otherwise it goes on to the base class like
    // other keys, so a parent can still act on it.
    if (event->key() == Qt::Key_Escape && m_detail) {
        m_model->setSelectedId(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

void AIActivityPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A change of width can cross the limit between side by side and covering, so the choice is
    // made again at each resize.
    arrangeBody();
}

void AIActivityPage::arrangeBody()
{
    // The 1 is the width of the vertical line between list and detail. At exactly leastListWidth +
    // 1 + detailWidth both still fit; one pixel less and the detail takes the whole body, with
    // list and line hidden.
    const bool covering = m_detail && width() < leastListWidth + 1 + detailWidth;
    m_stack->setVisible(!covering);
    m_detailLine->setVisible(m_detail && !covering);
    if (!m_detail)
        return;
    if (covering) {
        // setFixedWidth() sets both the minimum and the maximum, so both have to be released
        // before the detail can stretch over the full width.
        m_detail->setMinimumWidth(0);
        m_detail->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_detail->setFixedWidth(detailWidth);
    }
}

void AIActivityPage::updateProjectOptions()
{
    KelvoOptions options{{QVariant(), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "All projects"))}};
    for (const KelvoProject &project : m_model->projects())
        options.append({project.id, project.name});
    options.append({ActivityFilter::otherFolders(), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Other folders"))});
    // Refilling the select must not look like a choice by the user: a selectionChanged sent from
    // here would go through applyFilterChange(), set the filter again and scroll the list to the
    // top.
    const QSignalBlocker blocker(m_project);
    m_project->setOptions(options);
    m_project->setSelection(optionalValue(m_model->filter().project));
}

void AIActivityPage::updateSourceOptions()
{
    // Both selects are silenced until the function returns, since new options and a restored
    // selection are not a change of filter. The selection is set after the options and comes from
    // the model's filter, so a choice survives each new timeline.
    const QSignalBlocker providerBlocker(m_provider);
    const QSignalBlocker accountBlocker(m_account);
    m_provider->setOptions(dataOptions(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "All AIs")), m_model->providers()));
    m_provider->setSelection(optionalValue(m_model->filter().provider));
    m_account->setOptions(dataOptions(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "All accounts")), m_model->accounts()));
    m_account->setSelection(optionalValue(m_model->filter().account));
}
