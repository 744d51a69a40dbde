/*
 * Builds the graph page and keeps its widgets in step with a model. The controls call the model,
 * the model's signals lead to the refresh methods, and these write the state back to the widgets,
 * so a control does not decide the state by itself. The widget that draws the graph comes from a
 * factory and is made late, after the page's first painting; covers for the empty, loading and
 * stopped states lie over it. Showing and hiding the page start and end the model's work. An empty
 * factory leaves a notice in place of the graph and the toolbar disabled.
 */
#include "Pages/KnowledgeGraph/KnowledgeGraphPage.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "KnowledgeGraph/GraphBridge.h"
#include "KnowledgeGraph/KnowledgeGraphModel.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/KnowledgeGraph/GraphDetailPanel.h"
#include "Pages/KnowledgeGraph/GraphLegend.h"
#include "Pages/KnowledgeGraph/GraphTypeToggle.h"
#include "Pages/KnowledgeGraphDrawing/GraphDrawingView.h"
#include "Pages/KnowledgeGraphDrawing/WebEngineSandbox.h"
#include "Shell/Model/ShellModel.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

constexpr int overlayInset = 16;

// A cover hides the graph area under it on the page's background.
void paintAsCover(QWidget *cover)
{
    cover->setAutoFillBackground(true);
    // The palette holds a fixed colour, so it is set again at each change of appearance; otherwise
    // the cover would keep the old background.
    const auto paint = [cover] {
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, KelvoColor::background().color());
        cover->setPalette(palette);
    };
    paint();
    KelvoPainting::followAppearance(cover, paint);
}

} // namespace

KnowledgeGraphPage::GraphAreaFactory KnowledgeGraphPage::drawing(uid_t user, const QProcessEnvironment &environment)
{
    // The empty factory is what hasGraph() later reads as false, which brings up the notice and
    // disables the toolbar.
    if (WebEngineSandbox::refusesToStart(user, environment))
        return {};
    return [](GraphBridge &bridge, QWidget *parent) -> QWidget * {
        return new GraphDrawingView(bridge, {GraphDrawingView::installedProgram()}, parent);
    };
}

KnowledgeGraphPage::KnowledgeGraphPage(KelvoHub &hub, ShellModel &shell, QWidget *parent)
    : KnowledgeGraphPage(hub, shell, drawing(::getuid(), QProcessEnvironment::systemEnvironment()), parent)
{
}

// The bridge is declared before the model, and so is made first: the model's constructor is handed
// a reference to it. The toolbar and the graph area connect straight to the model, so both must
// exist before the body runs.
KnowledgeGraphPage::KnowledgeGraphPage(KelvoHub &hub, ShellModel &shell, GraphAreaFactory graphArea, QWidget *parent)
    : QWidget(parent), m_hub(hub), m_shell(shell), m_bridge(new GraphBridge(InterfaceLanguage::shownLanguage(), this)),
      m_model(new KnowledgeGraphModel(hub, *m_bridge, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *toolbar = makeToolbar();
    layout->addWidget(toolbar);
    layout->addWidget(new KelvoDivider(Qt::Horizontal, this));

    auto *main = new QHBoxLayout;
    main->setSpacing(0);
    // Must come before hasGraph() is asked: makeGraphArea() stores the factory, and until then
    // hasGraph() is false for everyone.
    main->addWidget(makeGraphArea(graphArea), 1);
    // Its controls act on a graph only.
    toolbar->setEnabled(hasGraph());
    m_panelDivider = new KelvoDivider(Qt::Vertical, this);
    m_panel = new GraphDetailPanel(hub, this);
    main->addWidget(m_panelDivider);
    main->addWidget(m_panel);
    layout->addLayout(main, 1);

    // Once all widgets exist, since the refresh methods use them without a null check. Each
    // refresh is then called by hand, because the signals report later changes and not the state
    // at the start.
    wireModel();
    refreshProjects();
    refreshToggles();
    refreshFocusButton();
    refreshGraphCover();
    refreshLegend();
    refreshPanel();
    KelvoPainting::followAppearance(this);
}

KnowledgeGraphPage::~KnowledgeGraphPage()
{
    // The graph area's drawing uses the bridge, which this page made first and so would
    // otherwise delete first.
    delete m_graphArea;
}

QWidget *KnowledgeGraphPage::makeToolbar()
{
    auto *bar = new QWidget(this);
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(8);
    // The view's actions trail the scope and the search; on a narrow window they wrap to a row
    // of their own rather than squeezing the search.
    auto *controls = new QWidget(bar);
    auto *row = new FlowLayout(12, controls);
    row->setRowSpacing(8);
    rows->addWidget(controls);

    // An invalid QVariant stands for all projects, here and wherever the scope is read or written.
    // A project is given by its id.
    m_scope = new KelvoSelect(tr("Scope"), {{QVariant(), tr("All projects")}}, bar);
    m_scope->setSelection(QVariant());
    m_scope->setFixedWidth(180);
    row->addWidget(m_scope);

    m_search = new SearchField(tr("Find a node"), {}, bar);
    m_search->setFixedWidth(240);
    row->addWidget(m_search);

    // The type toggles take a row of their own and wrap, so that none is cut however
    // narrow the window.
    auto *toggles = new QWidget(bar);
    AccessibleChoice::setGroup(toggles, AccessibleChoice::Group::labelled);
    toggles->setAccessibleName(tr("Node types"));
    auto *toggleFlow = new FlowLayout(4, toggles);
    // One toggle per node type, in the order of the enumeration, which is also the legend's order.
    for (GraphNodeType type : allCases<GraphNodeType>()) {
        auto *toggle = new GraphTypeToggle(type, toggles);
        // The click goes to the model alone. The toggle's look follows when hiddenChanged leads to
        // refreshToggles().
        connect(toggle, &QAbstractButton::clicked, m_model, [this, type] { m_model->toggleType(type); });
        toggleFlow->addWidget(toggle);
        m_toggles.append(toggle);
    }
    rows->addWidget(toggles);

    m_focus = new KelvoButton(tr("Focus branch"), KelvoButtonKind::Secondary, KelvoControlSize::Small, bar);
    m_focus->setToolTip(tr("Show only the selected node and its direct links"));
    connect(m_focus, &QAbstractButton::clicked, m_model, &KnowledgeGraphModel::toggleFocus);
    row->addWidget(m_focus);
    row->setAlignment(m_focus, Qt::AlignRight | Qt::AlignVCenter);

    m_reset = new IconButton(u"scope"_symbol, tr("Reset view"), {}, bar);
    connect(m_reset, &QAbstractButton::clicked, m_model, &KnowledgeGraphModel::resetView);
    row->addWidget(m_reset);
    row->setAlignment(m_reset, Qt::AlignVCenter);
    m_reorganize = new IconButton(u"arrow.triangle.2.circlepath"_symbol, tr("Reorganize layout"), {}, bar);
    connect(m_reorganize, &QAbstractButton::clicked, m_model, &KnowledgeGraphModel::reorganize);
    row->addWidget(m_reorganize);
    row->setAlignment(m_reorganize, Qt::AlignVCenter);

    // Turns the select's value into the model's form: an invalid value becomes no scope, anything
    // else a project id. showScope() does the reverse.
    connect(m_scope, &KelvoSelect::selectionChanged, m_model, [this](const QVariant &value) {
        m_model->setScope(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    connect(m_search, &SearchField::textChanged, m_model, &KnowledgeGraphModel::setQuery);
    // Return in the field steps on to the next match, while typing only changes the query.
    connect(m_search->editor(), &QLineEdit::returnPressed, m_model, &KnowledgeGraphModel::chooseNextMatch);
    return bar;
}

QWidget *KnowledgeGraphPage::makeGraphArea(const GraphAreaFactory &graphArea)
{
    m_graphArea = new QWidget(this);
    m_graphArea->installEventFilter(this);
    // Stored before the first hasGraph() below, which tests this very member.
    m_makeGraph = graphArea;
    auto *fill = new QVBoxLayout(m_graphArea);
    fill->setContentsMargins(0, 0, 0, 0);
    // The notice sits in the layout and fills the area by itself, unlike the other covers, which
    // placeOverlays() positions by hand. With a graph, m_noGraph stays null.
    if (!hasGraph()) {
        m_noGraph = new EmptyState(u"lock.shield"_symbol, tr("No graph while Kelvo AI runs as root"),
                                   tr("The web engine that draws it doesn't run as the root user with its sandbox "
                                      "on. Start Kelvo AI as your own user to see the graph; everything else works "
                                      "as usual."),
                                   std::nullopt, {}, m_graphArea);
        fill->addWidget(m_noGraph);
    }

    m_empty = new EmptyState(u"circle.hexagongrid"_symbol, tr("Nothing to map yet"),
                             tr("The graph grows as projects get memories. Run /setup in Claude Code, or add memories in Memory."),
                             std::nullopt, {}, m_graphArea);
    // Until the web page has drawn the graph, which takes a while with software rendering.
    m_loading = new QWidget(m_graphArea);
    auto *centred = new QVBoxLayout(m_loading);
    centred->addStretch(1);
    centred->addWidget(new LoadingState(tr("Drawing the graph…"), m_loading));
    centred->addStretch(1);
    // The casts give the list one element type. The last entry is null when there is a graph,
    // hence the test in the loop.
    for (QWidget *cover : {static_cast<QWidget *>(m_empty), m_loading, static_cast<QWidget *>(m_noGraph)}) {
        if (cover)
            paintAsCover(cover);
    }

    m_legendColumn = new QWidget(m_graphArea);
    auto *column = new QVBoxLayout(m_legendColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_legend = new GraphLegend(m_legendColumn);
    column->addWidget(m_legend, 0, Qt::AlignLeft);
    m_legendButton = new KelvoButton(tr("Legend"), KelvoButtonKind::Secondary, KelvoControlSize::Small, m_legendColumn);
    m_legendButton->setSymbol(u"info.circle"_symbol);
    connect(m_legendButton, &QAbstractButton::clicked, m_model, &KnowledgeGraphModel::toggleLegend);
    column->addWidget(m_legendButton, 0, Qt::AlignLeft);
    m_legendColumn->setVisible(hasGraph());
    return m_graphArea;
}

void KnowledgeGraphPage::wireModel()
{
    connect(m_model, &KnowledgeGraphModel::projectsChanged, this, &KnowledgeGraphPage::refreshProjects);
    connect(m_model, &KnowledgeGraphModel::scopeChanged, this, &KnowledgeGraphPage::showScope);
    // Writes the field only when it differs from the query. Otherwise each key typed would come
    // back from the model and be set again on the field being edited.
    connect(m_model, &KnowledgeGraphModel::queryChanged, this, [this] {
        if (m_search->text() != m_model->query())
            m_search->setText(m_model->query());
    });
    connect(m_model, &KnowledgeGraphModel::hiddenChanged, this, &KnowledgeGraphPage::refreshToggles);
    connect(m_model, &KnowledgeGraphModel::selectionChanged, this, &KnowledgeGraphPage::refreshFocusButton);
    connect(m_model, &KnowledgeGraphModel::focusedChanged, this, &KnowledgeGraphPage::refreshFocusButton);
    connect(m_model, &KnowledgeGraphModel::selectionChanged, this, &KnowledgeGraphPage::refreshPanel);
    // A new payload can change the links of the node already selected, so the panel is filled
    // again even though the selection stays the same.
    connect(m_model, &KnowledgeGraphModel::payloadChanged, this, &KnowledgeGraphPage::refreshPanel);
    connect(m_model, &KnowledgeGraphModel::payloadChanged, this, &KnowledgeGraphPage::refreshGraphCover);
    connect(m_model, &KnowledgeGraphModel::loadingChanged, this, &KnowledgeGraphPage::refreshGraphCover);
    connect(m_model, &KnowledgeGraphModel::payloadChanged, this, &KnowledgeGraphPage::refreshLegend);
    connect(m_model, &KnowledgeGraphModel::legendShownChanged, this, &KnowledgeGraphPage::refreshLegend);
    // The count beside the search depends on the query, on what the graph holds and shows, and on
    // the selection, so each of these refreshes it. The listed signals need the same signature for
    // the loop to accept them.
    for (auto change : {&KnowledgeGraphModel::queryChanged, &KnowledgeGraphModel::payloadChanged,
                        &KnowledgeGraphModel::hiddenChanged, &KnowledgeGraphModel::focusedChanged,
                        &KnowledgeGraphModel::selectionChanged})
        connect(m_model, change, this, &KnowledgeGraphPage::refreshMatches);
    connect(m_panel, &GraphDetailPanel::neighborChosen, m_model, &KnowledgeGraphModel::selectNeighbor);
    connect(m_panel, &GraphDetailPanel::closeRequested, m_model, &KnowledgeGraphModel::closeDetails);
    // As a memory found in the command palette opens: the Memory page, its editor on it.
    connect(m_panel, &GraphDetailPanel::wholeMemoryRequested, this, [this](const QString &id) {
        m_shell.go(AppDestination::memory);
        m_shell.setMemoryToOpen(id);
    });
}

QString KnowledgeGraphPage::matchesText(const GraphSearch::Result &matches, const std::optional<QString> &selected)
{
    if (matches.count() == 0)
        return tr("No match");
    // A position above 0 is the selection's place among the matches, counted from 1. Without a
    // selection among them the text falls back to the plain count.
    if (const int position = matches.position(selected); position > 0)
        return tr("%1 of %2").arg(KelvoFormat::integer(position), KelvoFormat::integer(matches.count()));
    return KelvoFormat::counted(matches.count(), tr("%1 match"), tr("%1 matches"));
}

void KnowledgeGraphPage::refreshMatches()
{
    // A query of spaces alone counts as none and clears the status, rather than saying that
    // nothing matches.
    m_search->setStatus(m_model->query().trimmed().isEmpty() ? QString()
                                                             : matchesText(m_model->matches(), m_model->selectedID()));
}

void KnowledgeGraphPage::refreshProjects()
{
    KelvoOptions options {{QVariant(), tr("All projects")}};
    for (const KelvoProject &project : m_model->projects())
        options.append({project.id, project.name});
    // Replacing the options may change the selection, which must not reach the model as if the
    // user had chosen. showScope() blocks as well; its blocker restores the state it found, so the
    // signals stay blocked until this one ends.
    const QSignalBlocker blocker(m_scope);
    m_scope->setOptions(options);
    // After the options, so that the scope's project is there to be selected.
    showScope();
}

void KnowledgeGraphPage::showScope()
{
    // Only the user's choice goes back to the model.
    const QSignalBlocker blocker(m_scope);
    m_scope->setSelection(m_model->scope() ? QVariant(*m_model->scope()) : QVariant());
}

void KnowledgeGraphPage::refreshToggles()
{
    // The model keeps the hidden types, the toggles show the opposite: a type is on when it is not
    // in that set.
    for (GraphTypeToggle *toggle : std::as_const(m_toggles))
        toggle->setShown(!m_model->hidden().contains(toggle->type()));
}

void KnowledgeGraphPage::refreshFocusButton()
{
    m_focus->setText(m_model->isFocused() ? tr("Show all") : tr("Focus branch"));
    m_focus->setEnabled(m_model->canToggleFocus());
}

void KnowledgeGraphPage::refreshGraphCover()
{
    // Without a graph its notice stays alone.
    const bool drawn = hasGraph();
    // Without a memory nothing loads: the graph area stays blank. A drawing that ended says
    // so in place of both.
    const bool drawing = drawn && !m_stopped;
    // The empty and the loading cover ask isLoading() in opposite ways, so they are never both
    // visible. While loading, an empty payload does not yet mean that there is nothing to map.
    m_empty->setVisible(drawing && m_model->payload().nodes.isEmpty() && !m_model->isLoading());
    const bool awaitingGraph = drawing && m_model->isLoading() && m_hub.store();
    m_loading->setVisible(awaitingGraph);
    // A drawing that never gets there is given up, and said.
    if (auto *drawingView = qobject_cast<GraphDrawingView *>(m_graph))
        drawingView->awaitDrawn(awaitingGraph);
    placeOverlays();
}

void KnowledgeGraphPage::refreshLegend()
{
    // Counts first, then visibility, then placement: the column's height depends on both, and its
    // bottom edge has to stay where it is.
    m_legend->setCounts(m_model->typeCounts());
    m_legend->setVisible(m_model->isLegendShown());
    m_legendButton->setText(m_model->isLegendShown() ? tr("Hide legend") : tr("Legend"));
    placeOverlays();
}

void KnowledgeGraphPage::refreshPanel()
{
    // With no selection the panel is hidden and keeps its last node, to be filled again at the
    // next selection. The divider goes with it, so that no line is left at the edge.
    const std::optional<GraphNode> selected = m_model->selected();
    if (selected)
        m_panel->showNode(*selected, m_model->payload());
    m_panel->setVisible(selected.has_value());
    m_panelDivider->setVisible(selected.has_value());
}

void KnowledgeGraphPage::placeOverlays()
{
    // The order of the raise() calls is the stacking order: the legend lies above the empty and
    // loading covers, and the stopped notice above everything, legend included. These widgets are
    // in no layout of the graph area, so their geometry is set here whenever the area or their
    // content changes.
    m_empty->setGeometry(m_graphArea->rect());
    m_empty->raise();
    m_loading->setGeometry(m_graphArea->rect());
    m_loading->raise();
    m_legendColumn->adjustSize();
    const QSize size = m_legendColumn->sizeHint();
    // Anchored at the bottom left, so the column grows upwards. In an area 600 high, a column of
    // 90 starts at 600 - 16 - 90 = 494.
    m_legendColumn->setGeometry(overlayInset, m_graphArea->height() - overlayInset - size.height(), size.width(),
                                size.height());
    m_legendColumn->raise();
    if (m_stopped) {
        m_stopped->setGeometry(m_graphArea->rect());
        m_stopped->raise();
    }
}

// The graph's widget starts the drawing process (a fork of this one), so it is made only once
// the page has shown its whole picture (with the loading state), in a turn of its own. Not
// while the page fades in, whose frame would stay half drawn on the screen meanwhile. A page
// left before that turn makes it when it is shown again.
void KnowledgeGraphPage::makeGraphAfterThisPicture()
{
    // Called at every painting, so it has to be cheap and harmless to repeat. m_graphPending keeps
    // several paintings before the timer fires from each queueing a graph; an effect on the page
    // means it is still fading, and a later painting tries again.
    if (!hasGraph() || m_graph || m_graphPending || graphicsEffect())
        return;
    m_graphPending = true;
    // With the page as context, the timer's call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_graphPending = false;
        if (isVisible())
            makeGraph();
    });
}

void KnowledgeGraphPage::makeGraph()
{
    m_graph = m_makeGraph(*m_bridge, m_graphArea);
    // m_graph then stays null, so a later painting asks the factory once more.
    if (!m_graph)
        return;
    // A factory may give another kind of widget, which has no stopped() to listen to; the cast is
    // then null.
    if (auto *drawing = qobject_cast<GraphDrawingView *>(m_graph)) {
        connect(drawing, &GraphDrawingView::stopped, this, &KnowledgeGraphPage::showStopped);
    }
    // Shown by the layout in a later turn, which sets up its drawing.
    m_graphArea->layout()->addWidget(m_graph);
    // Over it, until the graph is drawn.
    refreshGraphCover();
}

void KnowledgeGraphPage::showStopped(GraphDrawingProcess::End end)
{
    // A second end replaces the first notice, so at most one exists. Deleting null does nothing.
    delete m_stopped;
    QString title;
    QString message;
    switch (end) {
    case GraphDrawingProcess::End::failedToStart:
        title = tr("The graph can't be drawn");
        message = tr("Kelvo AI couldn't start kelvo-graph, the program that draws the graph. Reinstalling Kelvo AI "
                     "brings it back; everything else works as usual.");
        break;
    case GraphDrawingProcess::End::crashed:
        title = tr("The graph stopped drawing");
        message = tr("kelvo-graph, the program that draws the graph, ended unexpectedly, perhaps in the graphics "
                     "driver. Kelvo AI and your memory are fine.");
        break;
    case GraphDrawingProcess::End::stalled:
        title = tr("The graph isn't being drawn");
        message = tr("kelvo-graph, the program that draws the graph, hasn't drawn it in time, perhaps because the "
                     "computer is busy. Drawing again starts it afresh; Kelvo AI and your memory are fine.");
        break;
    }
    m_stopped = new EmptyState(u"exclamationmark.triangle"_symbol, title, message, tr("Draw Again"),
                               [this] { drawAgain(); }, m_graphArea);
    // Made after the other covers, so it has to be given its background here.
    paintAsCover(m_stopped);
    m_stopped->show();
    // With m_stopped set, this hides the empty and loading covers, stops the wait for a drawing,
    // and gives the notice its size and place on top.
    refreshGraphCover();
}

void KnowledgeGraphPage::clearStopped()
{
    if (!m_stopped)
        return;
    // Later: the notice's own button may be what asked.
    m_stopped->hide();
    // Hidden at once but deleted when control is back in the event loop. The pointer is cleared
    // before the refresh, which would otherwise still take the drawing as stopped.
    m_stopped->deleteLater();
    m_stopped = nullptr;
    refreshGraphCover();
}

// From its first state, as when the page is shown again.
void KnowledgeGraphPage::drawAgain()
{
    // The notice goes first, so that the refreshes set off by the restart can show the loading
    // cover again.
    clearStopped();
    if (auto *drawing = qobject_cast<GraphDrawingView *>(m_graph))
        drawing->drawAgain();
    m_model->appearAgain(m_shell.selectedProjectID());
}

void KnowledgeGraphPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored. The
    // page was not left then, so its state is kept.
    if (event->spontaneous())
        return;
    // The graph's area starts drawing again as it is shown.
    clearStopped();
    // The first showing and the later ones take different calls on the model; m_appeared tells
    // them apart and is never reset.
    if (!m_appeared)
        m_model->appear(m_shell.selectedProjectID());
    else
        m_model->appearAgain(m_shell.selectedProjectID());
    m_appeared = true;
}

void KnowledgeGraphPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The counterpart of showEvent(), with the same test, so that minimising the window does not
    // count as leaving the page.
    if (!event->spontaneous())
        m_model->leave();
}

void KnowledgeGraphPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::background().color());
    // Queued from here because a painting proves that the page is really on show. The graph itself
    // is made in a later turn, not inside this painting.
    makeGraphAfterThisPicture();
}

bool KnowledgeGraphPage::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the area and not the page, since opening or closing the detail panel changes the
    // area's width while the page keeps its size. The event is passed on, so the area still
    // handles its own resize.
    if (watched == m_graphArea && event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}
