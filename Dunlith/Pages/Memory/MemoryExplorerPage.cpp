/*
 * Builds the memory page from three side-by-side columns, the categories, a list and an editor
 * pane, and keeps them in step with one MemoryExplorerModel. Clicks, typing and filter choices are
 * passed to the model, and its signals call the refresh methods, which read the model again and
 * update the widgets. The list column is a stack showing memories, sessions, an explanation or a
 * loading state, while the pane shows either a placeholder or an editor that exists only while the
 * model has a draft. Column widths are worked out afresh on a resize, a change in the sidebar's
 * scroll range or a sidebar refresh. The first reload waits until the page is first shown.
 */
#include "Pages/Memory/MemoryExplorerPage.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/LongTextEdit.h"
#include "DesignSystem/Components/OpenableListView.h"
#include "DesignSystem/Components/ReadingListView.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Memory/MemoryEditor.h"
#include "Pages/Memory/MemoryListModel.h"
#include "Pages/Memory/MemoryRowDelegate.h"
#include "Pages/Memory/ReliabilityChip.h"
#include "Pages/Memory/SessionListModel.h"
#include "Pages/Memory/SessionRowDelegate.h"
#include "Shell/Model/AppDestination.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The floor for the titled sidebar: categoriesWidth goes above it when the titles need more, and
// the folded rail ignores it.
constexpr int narrowestCategoriesWidth = 220;
constexpr int categoriesMargin = 8;
constexpr int listWidth = 390;
constexpr int leastListWidth = 220;
// On a narrowing page the list gives up width first, down to this, so that the editor keeps
// its comfortable share; then the categories fold into a rail of symbols.
constexpr int listWidthBeforeFolding = 280;
// The width columnsFor sets aside for the editor before the list gets its share. It is a target
// and not a minimum: once the list is down to leastListWidth, the pane gives up the rest.
constexpr int comfortablePaneWidth = 300;
// The two vertical dividers the constructor puts between the columns, counted as one pixel each in
// the width sums.
constexpr int dividers = 2;

// Measures a throwaway collapsed item, so the rail follows the item's own size hint and not a
// fixed number. The result has no room for side margins, which is why applyColumns drops them when
// folding.
int railWidth()
{
    return SidebarItem(QString(), QString(), {.collapsed = true}, {}).minimumSizeHint().width();
}

// The viewport and the area around it can each fill their own background, so both fills are turned
// off. With only one off, the page's colour would still be covered.
void makeTransparent(QAbstractScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
}

// The category sidebar's background: the sidebar colour at half strength.
class SidebarBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KelvoColor::sidebar().color(0.5)); }
};

} // namespace

MemoryExplorerPage::MemoryExplorerPage(KelvoHub &hub, ShellModel &shell, QWidget *parent)
    : QWidget(parent), m_hub(hub), m_model(new MemoryExplorerModel(hub, shell, this)),
      m_rows(new MemoryListModel(*m_model, this))
{
    // The columns are added from left to right, and the categories and the list have fixed widths.
    // The pane alone has a stretch factor, so it takes up whatever width remains.
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(makeSidebar());
    columns->addWidget(new KelvoDivider(Qt::Vertical, this));
    columns->addWidget(makeListColumn());
    columns->addWidget(new KelvoDivider(Qt::Vertical, this));

    m_pane = new QStackedWidget(this);
    m_placeholder = new EmptyState(systemImage(AppDestination::memory), tr("Select a memory"),
                                   tr("Pick a memory to read or edit it. Every save keeps the previous version, and the reliability badge always shows whether it's verified."),
                                   std::nullopt, {}, m_pane);
    // The placeholder stays in the stack for the page's whole life. refreshEditor adds and removes
    // editors beside it and falls back to it when there is no draft.
    m_pane->addWidget(m_placeholder);
    columns->addWidget(m_pane, 1);

    connect(m_model, &MemoryExplorerModel::contentChanged, this, &MemoryExplorerPage::refreshSidebar);
    connect(m_model, &MemoryExplorerModel::contentChanged, this, &MemoryExplorerPage::refreshList);
    connect(m_model, &MemoryExplorerModel::categoryChanged, this, &MemoryExplorerPage::refreshSidebar);
    connect(m_model, &MemoryExplorerModel::categoryChanged, this, &MemoryExplorerPage::refreshHeader);
    connect(m_model, &MemoryExplorerModel::filtersChanged, this, &MemoryExplorerPage::refreshHeader);
    // Typing sends the text to setQuery, and the model's signal then comes back here. The
    // comparison leaves the field alone when it already holds that text, so only a query set from
    // elsewhere is written into it.
    connect(m_model, &MemoryExplorerModel::queryChanged, this, [this] {
        if (m_search->text() != m_model->query())
            m_search->setText(m_model->query());
    });
    connect(m_model, &MemoryExplorerModel::selectionChanged, this, &MemoryExplorerPage::refreshEditor);
    connect(m_model, &MemoryExplorerModel::memoryRemoved, this, &MemoryExplorerPage::landAfterRemoval);
    // A memory opened from elsewhere is there to be read: the keyboard goes to its text.
    connect(m_model, &MemoryExplorerModel::openedOnRequest, this, [this] {
        // There may be no editor, and a hidden page must not take the keyboard from the one in
        // view.
        if (m_editor && isVisible())
            TabOrder::giveKeyboard(m_editor->bodyEditor());
    });
    // The editor is rebuilt only when a draft has appeared without an editor or has gone while one
    // still stands. A change within an existing draft leaves the editor in place; replacing it
    // would take away the field being typed in.
    connect(m_model, &MemoryExplorerModel::draftChanged, this, [this] {
        if (m_model->draft().has_value() != (m_editor != nullptr))
            refreshEditor();
    });
    // These run after the columns are built because they use their widgets unchecked:
    // refreshSidebar ends in applyColumns, which needs both m_categories and m_listColumn.
    refreshSidebar();
    refreshHeader();
    refreshList();
    KelvoPainting::followAppearance(this);
}

QWidget *MemoryExplorerPage::makeSidebar()
{
    auto *scroller = new QScrollArea(this);
    m_categories = scroller;
    makeTransparent(scroller);
    scroller->setFixedWidth(narrowestCategoriesWidth);
    // Makes the column follow the width of the scroll area, so the items fill whatever width
    // applyColumns sets.
    scroller->setWidgetResizable(true);
    ScrollFocus::attach(scroller, tr("Categories"));
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new SidebarBackground;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(categoriesMargin, categoriesMargin, categoriesMargin, categoriesMargin);
    layout->setSpacing(2);
    // Items are appended in the order of allCases, and refreshSidebar finds an item's category by
    // that position. Leaving a category out or reordering the items here would put counts and the
    // active mark on the wrong rows.
    for (MemoryCategory category : allCases<MemoryCategory>()) {
        auto *item = new SidebarItem(title(category), systemImage(category), {},
                                     [this, category] { m_model->setCategory(category); }, column);
        layout->addWidget(item);
        m_items.append(item);
        // Project and task each end a group, with a divider after them. The dividers go into the
        // layout but not into m_items, so layout positions and item positions differ.
        if (category == MemoryCategory::project || category == MemoryCategory::task) {
            layout->addSpacing(6);
            layout->addWidget(new KelvoDivider(Qt::Horizontal, column));
            layout->addSpacing(6);
        }
    }
    layout->addStretch(1);
    scroller->setWidget(column);
    // The scroll bar comes and goes with the page's height and takes its width from the titles.
    connect(scroller->verticalScrollBar(), &QScrollBar::rangeChanged, this, &MemoryExplorerPage::applyColumns);
    return scroller;
}

QWidget *MemoryExplorerPage::makeListColumn()
{
    auto *column = new QWidget(this);
    m_listColumn = column;
    // A starting width only; applyColumns replaces it with a value between leastListWidth and
    // listWidth.
    column->setFixedWidth(listWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(column);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 16, 16, 16);
    headerLayout->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    m_title = new KelvoLabel({}, KelvoFont::h3(), KelvoColor::textPrimary(), header);
    // The list is narrow on a small window: a long category title takes a second line.
    m_title->setWrapping(true);
    titleRow->addWidget(m_title, 1);
    m_new = new IconButton(u"plus"_symbol, tr("New memory"), {}, header);
    connect(m_new, &QAbstractButton::clicked, m_model, &MemoryExplorerModel::startNewMemory);
    titleRow->addWidget(m_new);
    headerLayout->addLayout(titleRow);

    m_search = new SearchField(tr("Search memory"), {}, header);
    connect(m_search, &SearchField::textChanged, m_model, &MemoryExplorerModel::setQuery);
    headerLayout->addWidget(m_search);

    // The chips wrap onto a second row when the list is narrow.
    m_chips = new QWidget(header);
    AccessibleChoice::setGroup(m_chips, AccessibleChoice::Group::labelled);
    m_chips->setAccessibleName(tr("Reliability"));
    auto *chipRow = new FlowLayout(4, m_chips);
    // A click only asks the model to toggle the grade. Whether a chip looks selected is set in
    // refreshHeader from the model's filter.
    for (Reliability grade : allCases<Reliability>()) {
        auto *chip = new ReliabilityChip(grade, m_chips);
        connect(chip, &QAbstractButton::clicked, m_model, [this, grade] { m_model->toggleReliability(grade); });
        chipRow->addWidget(chip);
    }
    headerLayout->addWidget(m_chips);

    // An invalid QVariant is the value of "All projects". The handler below turns it into an empty
    // filter, and refreshHeader turns an empty filter back into it.
    m_projectSelect = new KelvoSelect(tr("Project"), {{QVariant(), tr("All projects")}}, header);
    m_projectSelect->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_projectSelect, &KelvoSelect::selectionChanged, m_model, [this](const QVariant &value) {
        m_model->setProjectFilter(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    headerLayout->addWidget(m_projectSelect, 0, Qt::AlignLeft);
    layout->addWidget(header);
    layout->addWidget(new KelvoDivider(Qt::Horizontal, column));

    m_listStack = new QStackedWidget(column);
    m_list = new OpenableListView(m_listStack);
    makeTransparent(m_list);
    m_list->setAccessibleName(tr("Memories"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new MemoryRowDelegate(m_list));
    // The view may take one row's size for every row, which keeps long lists quick but requires
    // the delegate to give all memories the same height. The sessions list below does not set
    // this.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    // The row is turned into the memory's id at once, so the model's selection does not depend on
    // row numbers, which change with filters and reloads.
    connect(m_list, &OpenableListView::opened, m_model, [this](const QModelIndex &index) {
        m_model->selectMemory(index.data(MemoryListModel::MemoryRole).value<KelvoNode>().id);
    });
    // The keyboard goes on from the memory open, however it was opened (the palette, a link),
    // and finds it again when the list is read anew.
    connect(m_model, &MemoryExplorerModel::selectionChanged, this, &MemoryExplorerPage::followOpenMemory);
    // The row the keyboard is on in the list stays its row when the list is read anew (after a
    // deletion, the row that took the deleted memory's place).
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The current row has to be read before the reset, as the view loses it then. It is kept
        // only if the list has the keyboard; otherwise nullopt also clears what an earlier reset
        // left.
        const QModelIndex current = m_list->currentIndex();
        m_keyboardMemory = m_list->hasFocus() && current.isValid()
                               ? std::optional(current.data(MemoryListModel::MemoryRole).value<KelvoNode>().id)
                               : std::nullopt;
    });
    // Slots run in the order they were connected, and setModel above has already connected the
    // view's own reset. The view therefore clears its current row first and followOpenMemory sets
    // the new one after it; connected the other way round, the new row would be lost.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &MemoryExplorerPage::followOpenMemory);
    m_listStack->addWidget(m_list);

    // Drawn by a delegate, a row per session: no widgets are made for them. The keyboard goes
    // from row to row with the ring on the session it is on, which a screen reader reads; a
    // click leaves the keyboard where it was, as a row does nothing.
    m_sessions = new ReadingListView(m_listStack);
    m_sessions->setAccessibleName(title(MemoryCategory::sessions));
    makeTransparent(m_sessions);
    m_sessions->setModel(new SessionListModel(*m_model, m_sessions));
    m_sessions->setItemDelegate(new SessionRowDelegate(m_sessions));
    m_sessions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_sessions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the view is resized, as happens whenever applyColumns changes
    // the list's width.
    m_sessions->setResizeMode(QListView::Adjust);
    m_listStack->addWidget(m_sessions);

    // One widget serves each case with no rows to show: no sessions, a failed read, an empty
    // memory and filters that match nothing. refreshList sets both texts before bringing it up.
    m_emptyList = new QWidget(m_listStack);
    auto *empty = new QVBoxLayout(m_emptyList);
    empty->setContentsMargins(32, 32, 32, 32);
    empty->setSpacing(4);
    QFont emptyFont = KelvoFont::body();
    emptyFont.setWeight(QFont::Medium);
    m_emptyTitle = new KelvoLabel({}, emptyFont, KelvoColor::textSecondary(), m_emptyList);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyMessage = new KelvoLabel({}, KelvoFont::caption(), KelvoColor::textTertiary(), m_emptyList);
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWrapping(true);
    empty->addWidget(m_emptyTitle);
    empty->addWidget(m_emptyMessage);
    empty->addStretch(1);
    m_listStack->addWidget(m_emptyList);
    m_loadingList = new LoadingState(tr("Reading the memory…"), m_listStack);
    m_listStack->addWidget(m_loadingList);
    layout->addWidget(m_listStack, 1);
    return column;
}

// With titled categories of 220, they stay unfolded from 220 + 280 + 300 + 2 = 802 pixels up. At
// 802 the list gets 802 - 220 - 2 - 300 = 280, and it grows to its full 390 at 912. At 801 the
// categories fold to the rail, and the width they free goes to the list first, up to 390.
MemoryExplorerPage::Columns MemoryExplorerPage::columnsFor(int width, int titledCategoriesWidth)
{
    Columns columns;
    const bool roomForCategories =
        width >= titledCategoriesWidth + listWidthBeforeFolding + comfortablePaneWidth + dividers;
    columns.categoriesCollapsed = !roomForCategories;
    columns.categories = roomForCategories ? titledCategoriesWidth : railWidth();
    // Below the lower bound the list stops shrinking and the pane falls under its comfortable
    // width.
    columns.list = std::clamp(width - columns.categories - dividers - comfortablePaneWidth, leastListWidth, listWidth);
    return columns;
}

void MemoryExplorerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyColumns();
}

void MemoryExplorerPage::applyColumns()
{
    const Columns columns = columnsFor(width(), categoriesWidth());
    m_categories->setFixedWidth(columns.categories);
    // The side margins go when folded because railWidth is exactly one item's minimum width;
    // keeping them would leave the items 16 pixels short. The top and bottom margins stay, so the
    // items do not move up or down.
    m_categories->widget()->layout()->setContentsMargins(
        columns.categoriesCollapsed ? QMargins(0, categoriesMargin, 0, categoriesMargin)
                                    : QMargins(categoriesMargin, categoriesMargin, categoriesMargin, categoriesMargin));
    for (SidebarItem *item : std::as_const(m_items))
        item->setCollapsed(columns.categoriesCollapsed);
    m_listColumn->setFixedWidth(columns.list);
}

void MemoryExplorerPage::refreshSidebar()
{
    // The position in m_items is also the position in allCases, as makeSidebar filled it.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const MemoryCategory category = allCases<MemoryCategory>()[size_t(i)];
        const int count = m_model->count(category);
        m_items.at(i)->setActive(category == m_model->category());
        // A category with nothing in it shows no number at all instead of a 0.
        m_items.at(i)->setTrailing(count > 0 ? std::optional(KelvoFormat::integer(count)) : std::nullopt);
    }
    // A count can widen the longest row.
    applyColumns();
}

// Every category title shows whole with its count, in any language, beside the scroll bar
// that a short page brings.
int MemoryExplorerPage::categoriesWidth() const
{
    const QScrollBar *scrollBar = m_categories->verticalScrollBar();
    // If the widest row needs 230, the sum is 230 + 2 * 8 = 246, and a 12-pixel scroll bar makes
    // it 258. isVisibleTo asks whether the bar would show within the sidebar, so the answer also
    // holds while the page itself is hidden.
    const int wanted = SidebarItem::widestTitledWidth(m_items) + 2 * categoriesMargin
        + (scrollBar->isVisibleTo(m_categories) ? scrollBar->sizeHint().width() : 0);
    return std::max(narrowestCategoriesWidth, wanted);
}

// Sets the header wholly from the model's state, so it can be called at any time and repeatedly;
// refreshList also calls it first, since new content can bring new projects.
void MemoryExplorerPage::refreshHeader()
{
    const MemoryCategory category = m_model->category();
    m_title->setText(title(category));
    m_new->setVisible(offersNewMemory(category));
    m_chips->setVisible(category != MemoryCategory::sessions);
    for (auto *chip : m_chips->findChildren<ReliabilityChip *>())
        chip->setSelected(m_model->reliabilityFilter().contains(chip->grade()));
    KelvoOptions options {{QVariant(), tr("All projects")}};
    for (const KelvoProject &project : m_model->projects())
        options.append({project.id, project.name});
    // Blocks the select's signals until the method returns. Otherwise a change of selection made
    // by the calls below would reach setProjectFilter as if the user had chosen it.
    const QSignalBlocker blocker(m_projectSelect);
    m_projectSelect->setOptions(options);
    m_projectSelect->setSelection(m_model->projectFilter() ? QVariant(*m_model->projectFilter()) : QVariant());
    // Only the control is hidden for global memories; the project filter itself is not cleared
    // here.
    m_projectSelect->setVisible(category != MemoryCategory::global);
}

// Picks the widget the list column shows, and the order of the checks matters. Loading comes
// before everything, sessions have their own branch, and memories that are visible win over a read
// error. The error is shown only when there is no memory at all, and what remains is either an
// empty memory or filters that hide everything.
void MemoryExplorerPage::refreshList()
{
    refreshHeader();
    if (m_model->isLoading()) {
        m_listStack->setCurrentWidget(m_loadingList);
        return;
    }
    if (m_model->category() == MemoryCategory::sessions) {
        const QList<KelvoSession> sessions = m_model->visibleSessions();
        if (sessions.isEmpty()) {
            // Sessions exist but the project filter hides them, so the text points to the filter
            // instead of saying that none were recorded.
            const bool hiddenByFilter = m_model->projectFilter() && !m_model->sessions().isEmpty();
            m_emptyTitle->setText(hiddenByFilter ? tr("No sessions in this project") : tr("No sessions yet"));
            m_emptyMessage->setText(hiddenByFilter
                                        ? tr("The project filter hides every session. Choose “All projects” to see them.")
                                        : tr("AIs record sessions with kelvo_log_session."));
            m_listStack->setCurrentWidget(m_emptyList);
            return;
        }
        m_listStack->setCurrentWidget(m_sessions);
        return;
    }
    if (!m_model->visible().isEmpty()) {
        m_listStack->setCurrentWidget(m_list);
        return;
    }
    if (const std::optional<QString> &error = m_model->readError(); error && m_model->all().isEmpty()) {
        // A memory that could not be read is not an empty one, nor one that is opening.
        m_emptyTitle->setText(m_hub.isOpening() ? tr("Opening the memory…") : tr("Memory unavailable"));
        m_emptyMessage->setText(*error);
        m_listStack->setCurrentWidget(m_emptyList);
        return;
    }
    // all() ignores the category and filters, while visible() was found empty above. With 12
    // memories and none matching, this is false and the message blames the filters.
    const bool memoryEmpty = m_model->all().isEmpty();
    m_emptyTitle->setText(memoryEmpty ? tr("Memory is empty") : tr("Nothing here"));
    m_emptyMessage->setText(memoryEmpty ? tr("Run /setup in a project, or add a memory with +.")
                                        : tr("No memory matches this category and filters."));
    m_listStack->setCurrentWidget(m_emptyList);
}

void MemoryExplorerPage::refreshEditor()
{
    // This can run inside a signal that the editor itself set off, such as a deletion, so the
    // widget is destroyed later from the event loop. The pointer is cleared at once, so that no
    // other method uses the outgoing editor.
    if (m_editor) {
        m_pane->removeWidget(m_editor);
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    if (m_model->draft()) {
        m_editor = new MemoryEditor(m_hub, *m_model, m_pane);
        m_pane->addWidget(m_editor);
        m_pane->setCurrentWidget(m_editor);
    } else {
        m_pane->setCurrentWidget(m_placeholder);
    }
}

// The editor of a deleted memory had the keyboard: it goes to the row that took the memory's
// place in the list, or to the list's last row, rather than to the page's first control.
void MemoryExplorerPage::landAfterRemoval(int row)
{
    const int rows = m_rows->rowCount();
    // Acts only while the editor still stands and holds the keyboard, so it must run before
    // refreshEditor clears m_editor. If the keyboard is elsewhere, or the stack is not showing the
    // memory list, focus is left alone.
    if (!m_editor || !TabOrder::keyboardWithin(m_editor) || rows == 0 || m_listStack->currentWidget() != m_list)
        return;
    // If the last of six memories is deleted, row is 5 and five rows remain, so min(5, 4) lands on
    // the new last row. NoUpdate moves the current row without selecting it.
    m_list->selectionModel()->setCurrentIndex(m_rows->index(std::min(row, rows - 1)),
                                              QItemSelectionModel::NoUpdate);
    m_list->setFocus(Qt::OtherFocusReason);
}

void MemoryExplorerPage::followOpenMemory()
{
    // The memory open, else the row the keyboard was on.
    std::optional<QString> followed = m_model->selectedID();
    // The remembered row is taken and emptied even when an open memory wins, so an old one cannot
    // pull the keyboard back on a later call.
    if (const std::optional<QString> keyboard = std::exchange(m_keyboardMemory, std::nullopt); !followed)
        followed = keyboard;
    // The memory may not be in the list, for instance when a filter hides it; the current row is
    // then left as it is.
    const std::optional<int> row = followed ? m_rows->rowOf(*followed) : std::nullopt;
    if (row)
        m_list->selectionModel()->setCurrentIndex(m_rows->index(*row), QItemSelectionModel::NoUpdate);
}

// The label keeps its last text when another view is shown, so the stack is checked first and an
// empty string means that no explanation is on screen.
QString MemoryExplorerPage::emptyTitle() const
{
    return m_listStack->currentWidget() == m_emptyList ? m_emptyTitle->text() : QString();
}

bool MemoryExplorerPage::isShowingLoading() const
{
    return m_listStack->currentWidget() == m_loadingList;
}

void MemoryExplorerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page is shown again each time the user comes back to it; the flag limits this reload to
    // the first time.
    if (m_appeared)
        return;
    m_appeared = true;
    m_model->reload();
}

// Fills the whole page, which is also what shows behind the lists, as makeTransparent turned off
// their own fills.
void MemoryExplorerPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::background().color());
}
