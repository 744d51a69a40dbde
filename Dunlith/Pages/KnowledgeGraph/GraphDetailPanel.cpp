/*
 * Shows one graph node at a time by replacing the whole content of a scroll area. A request first
 * looks up the node's details, through the hub's reader when there is one, and then builds header,
 * label, text, facts and relations from top to bottom into one shared layout. The fields behind
 * the getters are refilled during that build, and the signal that ends it comes last, so a
 * listener finds them all up to date. Presses on relations, the close button and the whole-memory
 * button leave as signals; the panel does not act on them itself.
 */
#include "Pages/KnowledgeGraph/GraphDetailPanel.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoControlSize.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/ButtonTitle.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/LongTextEdit.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "KnowledgeGraph/GraphLink.h"
#include "KnowledgeGraph/GraphNodeDetails.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Memory/SessionSummary.h"
#include "Shell/Model/AppDestination.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One relation: the neighbour's type symbol, its label, and the link's kind at the end.
class RelationRow : public QAbstractButton
{
public:
    RelationRow(const GraphPayload::Neighbor &neighbor, QWidget *parent)
        : QAbstractButton(parent), m_neighbor(neighbor)
    {
        setCursor(Qt::PointingHandCursor);
        // The row can be reached with Tab, but a mouse press does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        ButtonTitle::set(this, neighbor.node.label);
        // The link's kind is painted apart from the button's title, so assistive technology gets
        // it as the description.
        setAccessibleDescription(linkTitle(neighbor.kind));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        KelvoPainting::followAppearance(this);
    }
    // The width is just a starting hint, since the row expands sideways; the height is fixed at
    // one line of the label's font plus 4.
    QSize sizeHint() const override { return {200, QFontMetrics(KelvoFont::bodySmall()).height() + 4}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int h = height();
        SymbolImage::paint(painter, QRectF(0, 0, 16, h), systemImage(m_neighbor.node.type), 11,
                           KelvoColor::textTertiary().color());
        painter.setFont(KelvoFont::caption());
        const QString kind = linkTitle(m_neighbor.kind);
        const QFontMetrics kindMetrics(KelvoFont::caption());
        // The kind is measured first because it is drawn whole, and the label gets what is left.
        const int kindWidth = kindMetrics.horizontalAdvance(kind);
        painter.setPen(KelvoColor::textTertiary().color());
        painter.drawText(QRect(width() - kindWidth, 0, kindWidth, h), Qt::AlignRight | Qt::AlignVCenter, kind);
        painter.setFont(KelvoFont::bodySmall());
        painter.setPen(KelvoColor::textPrimary().color());
        // The 32 taken off cover the label's start at 24 and a gap of 8 before the kind. In a row
        // 288 wide with a kind of 60, the label gets 196 and ends at 220, while the kind starts at
        // 228. A very long kind would make this negative, hence the floor of 0.
        const int labelWidth = qMax(0, width() - kindWidth - 16 - 16);
        painter.drawText(QRect(24, 0, labelWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                         KelvoFormat::elidedLine(QFontMetrics(KelvoFont::bodySmall()), m_neighbor.node.label,
                                                                 labelWidth));
        if (hasFocus())
            KelvoPainting::focusRing(painter, rect(), 4);
    }

private:
    GraphPayload::Neighbor m_neighbor;
};

KelvoLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new KelvoLabel(text, KelvoFont::metadata(), KelvoColor::textTertiary(),
                                 parent);
    label->setUppercase(true);
    return label;
}

// A text of the panel, as tall as it is and selectable: wrapped at words, and anywhere within a
// word wider than the panel (a minified line has no space).
LongTextEdit *textView(QWidget *parent)
{
    LongTextEdit *view = LongTextEdit::view(KelvoFont::bodySmall(), KelvoColor::textSecondary(), parent);
    // A click gives the text focus for selecting, while Tab passes it by and goes on to the
    // controls.
    view->setFocusPolicy(Qt::ClickFocus);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt documents have a margin by default, which would set the text in from the labels above and
    // below it.
    view->document()->setDocumentMargin(0);
    // With its own scroll bars off, the view must not be capped in height: the panel around it
    // does the scrolling.
    view->setFittedHeight(QWIDGETSIZE_MAX);
    return view;
}

QString versionsText(qsizetype count)
{
    if (count == 0)
        return GraphDetailPanel::tr("No earlier version");
    return count == 1 ? GraphDetailPanel::tr("1 earlier version")
                      : GraphDetailPanel::tr("%1 earlier versions").arg(count);
}

// The order of appending is the order of the rows. A project node skips the "Project" row, which
// would repeat its own name, and gets its creation time and, if it has one, its folder instead.
QList<std::pair<QString, QString>> factsOf(const GraphNode &node, const GraphNodeDetails &details)
{
    QList<std::pair<QString, QString>> facts;
    if (details.project && node.type != GraphNodeType::Project)
        facts.append({GraphDetailPanel::tr("Project"), details.project->name});
    if (details.memory) {
        facts.append({GraphDetailPanel::tr("Written by"), details.memory->source});
        facts.append({GraphDetailPanel::tr("Created"), KelvoFormat::dayTime(details.memory->createdAt)});
        facts.append({GraphDetailPanel::tr("Modified"), KelvoFormat::dayTime(details.memory->updatedAt)});
        // A missing count reads as 0 and shows "No earlier version".
        facts.append({GraphDetailPanel::tr("History"), versionsText(details.versionCount.value_or(0))});
    }
    if (node.type == GraphNodeType::Project && details.project) {
        facts.append({GraphDetailPanel::tr("Created"), KelvoFormat::dayTime(details.project->createdAt)});
        if (details.project->rootPath)
            facts.append({GraphDetailPanel::tr("Folder"), *details.project->rootPath});
    }
    return facts;
}

} // namespace

GraphDetailPanel::GraphDetailPanel(KelvoHub &hub, QWidget *parent) : QScrollArea(parent), m_hub(hub)
{
    setFixedWidth(panelWidth);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width and there is no horizontal bar, so whatever is
    // added must wrap, be elided or accept being narrowed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollFocus::attach(this, tr("Details"));
    // Runs once now and is handed on to be run again when the appearance changes, because a
    // palette holds a resolved colour. The viewport does the filling; the content widget leaves
    // its own background off so that this one shows through.
    const auto paintSurface = [this] {
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Window, KelvoColor::surface().color());
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
    };
    paintSurface();
    KelvoPainting::followAppearance(this, paintSurface);
}

void GraphDetailPanel::showNode(const GraphNode &node, const GraphPayload &payload)
{
    StoreReader *reader = m_hub.reader();
    if (!reader) {
        // Without a reader the lookup gets a null store and the panel is built at once, so shown()
        // is emitted before this call returns.
        build(node, payload, GraphNodeDetails::lookUp(nullptr, node));
        return;
    }
    // The node and payload are captured by value, since the caller's objects may be gone when the
    // read finishes.
    m_reading.request(
        [reader, node] {
            return reader->read([node](const KelvoStore &store) { return GraphNodeDetails::lookUp(&store, node); });
        },
        [this, node, payload](QFuture<GraphNodeDetails> done) {
            GraphNodeDetails details;
            try {
                // An exception thrown during the read is rethrown here by result(). The details
                // then stay empty and the build below still runs, so shown() follows a failed read
                // too.
                details = done.result();
            } catch (const std::exception &) {
                // The memory cannot be opened: the node shows what the graph knows of it.
            }
            build(node, payload, details);
        });
}

void GraphDetailPanel::build(const GraphNode &node, const GraphPayload &payload, const GraphNodeDetails &details)
{
    // A relation pressed shows its memory here: the keyboard that was in the panel stays in it.
    const bool keyboardInside = widget() && widget()->isAncestorOf(window()->focusWidget());
    // These buttons belong to the old content, which setWidget deletes further down; addRelations
    // fills the list again.
    m_relationRows.clear();
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(16);

    addHeader(node, details.typeTitle(node));
    auto *label = new KelvoLabel(textExcerpt(node.label), KelvoFont::h3(), KelvoColor::textPrimary(),
                                 m_content);
    label->setWrapping(true);
    m_layout->addWidget(label);

    m_showsReliability = details.memory.has_value();
    if (details.memory)
        m_layout->addWidget(new ReliabilityBadge(details.memory->reliability, m_content), 0, Qt::AlignLeft);

    // The old button goes with the old content, so the pointer is cleared here; addBody sets it
    // again just for a text that was cut.
    m_wholeMemory = nullptr;
    m_shownBody.clear();
    // At most one text is shown: a memory's body, else a project's summary, else the session. An
    // empty body or summary falls through to the next case.
    if (details.memory && !details.memory->body.isEmpty()) {
        addBody(*details.memory);
    } else if (node.type == GraphNodeType::Project && details.project && !details.project->summary.isEmpty()) {
        // An AI client writes the summary too: the panel shows the beginning of a long one.
        LongTextEdit *summary = textView(m_content);
        summary->setText(textExcerpt(details.project->summary));
        m_layout->addWidget(summary);
    } else if (details.session) {
        m_layout->addWidget(new SessionSummary(*details.session, m_content));
    }

    addFacts(factsOf(node, details));
    addRelations(node, payload);
    m_layout->addStretch(1);
    // The scroll area deletes the previous content here and takes ownership of the new one.
    setWidget(m_content);
    // Focus that was inside went with the old content. It can move to a new control only now that
    // the content is part of the window; if none is found, the focus is left alone.
    if (QWidget *first = keyboardInside ? TabOrder::firstControl(m_content) : nullptr)
        first->setFocus(Qt::OtherFocusReason);
    emit shown();
}

// The beginning of a long body, as the project's cards show it: laying out a megabyte in the
// panel would hold the window for seconds. The whole memory is the Memory page's.
void GraphDetailPanel::addBody(const KelvoNode &memory)
{
    m_shownBody = textExcerpt(memory.body);
    LongTextEdit *body = textView(m_content);
    body->setMarkdown(m_shownBody);
    m_layout->addWidget(body);
    // Equal lengths are taken to mean that nothing was cut, so no button is added and
    // m_wholeMemory stays null.
    if (m_shownBody.size() == memory.body.size())
        return;
    m_wholeMemory = new KelvoButton(tr("Show the whole memory"), KelvoButtonKind::Ghost, KelvoControlSize::Small,
                                    m_content);
    m_wholeMemory->setSymbol(systemImage(AppDestination::memory));
    // The id is copied because the details that hold the memory do not outlive the build, while
    // the click comes later.
    connect(m_wholeMemory, &QAbstractButton::clicked, this,
            [this, id = memory.id] { emit wholeMemoryRequested(id); });
    m_layout->addWidget(m_wholeMemory, 0, Qt::AlignLeft);
}

void GraphDetailPanel::addHeader(const GraphNode &node, const QString &typeTitle)
{
    // Kept as given, while the heading made from it is shown in capitals.
    m_typeTitle = typeTitle;
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new SymbolView(systemImage(node.type), 11, SymbolImage::Weight::Regular,
                                  KelvoColor::textTertiary(), m_content));
    row->addWidget(heading(typeTitle, m_content));
    row->addStretch(1);
    auto *close = new IconButton(u"xmark"_symbol, tr("Close details"), {.size = KelvoControlSize::Small}, m_content);
    connect(close, &QAbstractButton::clicked, this, &GraphDetailPanel::closeRequested);
    row->addWidget(close);
    m_layout->addLayout(row);
}

void GraphDetailPanel::addFacts(const QList<std::pair<QString, QString>> &facts)
{
    m_facts = facts;
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const auto &[label, value] : facts) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new KelvoLabel(label, KelvoFont::caption(), KelvoColor::textTertiary(), rows));
        auto *valueLabel = new KelvoLabel(value, KelvoFont::caption(), KelvoColor::textPrimary(), rows);
        valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A long value such as a folder path is cut to the space beside its label instead of
        // widening the row.
        valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(valueLabel, 1);
        column->addLayout(row);
    }
    m_layout->addWidget(kelvoSurface(rows, 10, KelvoColor::surface(), 12));
}

void GraphDetailPanel::addRelations(const GraphNode &node, const GraphPayload &payload)
{
    const QList<GraphPayload::Neighbor> neighbors = payload.neighbors(node.id);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    // The heading counts all neighbours even though the rows stop at maximumRelationRows: with 55
    // neighbours it says 55 above 40 rows.
    m_relationsHeading = tr("Relations · %1").arg(neighbors.size());
    column->addWidget(heading(m_relationsHeading, m_content));
    for (qsizetype i = 0; i < qMin<qsizetype>(neighbors.size(), maximumRelationRows); ++i) {
        auto *row = new RelationRow(neighbors.at(i), m_content);
        // Copied for the click handler, as the neighbour list is local to this method.
        const QString id = neighbors.at(i).node.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { emit neighborChosen(id); });
        column->addWidget(row);
        m_relationRows.append(row);
    }
    m_layout->addLayout(column);
}

QString GraphDetailPanel::typeTitle() const
{
    return m_typeTitle;
}

QString GraphDetailPanel::relationsHeading() const
{
    return m_relationsHeading;
}

QList<std::pair<QString, QString>> GraphDetailPanel::facts() const
{
    return m_facts;
}

// The pointers are valid until the next build, which deletes the rows with their content.
QList<QAbstractButton *> GraphDetailPanel::relationRows() const
{
    return m_relationRows;
}

// Empty when the panel shows a project's summary or a session, since only addBody fills it.
QString GraphDetailPanel::shownBody() const
{
    return m_shownBody;
}

bool GraphDetailPanel::showsReliability() const
{
    return m_showsReliability;
}
