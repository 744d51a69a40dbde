/*
 * Holds one dashboard widget in a card and, while customizing, adds buttons to move, resize and
 * remove it. A drag carries the widget's id as text, and the cell it is dropped on asks the
 * dashboard store for the move. Buttons, menu and drops change the store and leave m_widget alone;
 * new data comes back in through showWidget and setNeighbours. Without a store these actions do
 * nothing.
 */
#include "Pages/Dashboard/BentoCell.h"

#include "Base/UuidText.h"
#include "Dashboards/BentoSizeTitle.h"
#include "Dashboards/DashboardStore.h"
#include "Pages/Dashboard/DashboardWidgetContent.h"
#include "DesignSystem/Components/BentoWidget.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QActionGroup>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The customise-mode border, drawn over the card; transparent to the mouse.
class BentoCell::Border : public QWidget
{
public:
    explicit Border(BentoCell *cell) : QWidget(cell), m_cell(cell)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The border widget stays in place outside customise mode and simply paints nothing, so a
        // mode change needs no more than an update().
        if (!m_cell->isCustomizing())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A solid accent line marks the cell a drag is over; the other cells have a dashed one.
        QPen pen(m_cell->isTargeted() ? KelvoColor::accent().color() : KelvoColor::borderPrimary().color(), 1);
        if (!m_cell->isTargeted())
            pen.setDashPattern({4, 4});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so half of it would fall outside the widget. Moved
        // in by 0.5, the path in a cell 100 wide runs from 0.5 to 99.5 and the line covers 0 to
        // 100.
        painter.drawPath(KelvoPainting::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14));
    }

private:
    BentoCell *m_cell;
};

BentoCell::BentoCell(const WidgetInstance &widget, const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_widget(widget)
    , m_environment(environment)
    , m_frame(new BentoWidget(title(widget.kind), systemImage(widget.kind), this))
    , m_border(new Border(this))
{
    // Drops are enabled for good; droppedId turns them away outside customise mode.
    setAcceptDrops(true);
    setAccessibleName(title(widget.kind));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The border has to stay above the frame, or the card would cover it.
    m_border->raise();
}

// Builds new content when the size or the snapshot differs and otherwise keeps the old. The title
// and symbol are set in the constructor and the kind is not compared here, so a cell must keep its
// kind.
void BentoCell::showWidget(const WidgetInstance &widget, const DashboardSnapshot &snapshot)
{
    // Compared before m_widget is overwritten, or the sizes would look equal each time.
    const bool sizeChanged = widget.size != m_widget.size;
    m_widget = widget;
    if (m_content && !sizeChanged && m_snapshot == snapshot)
        return;
    m_snapshot = snapshot;
    m_content = new DashboardWidgetContent(widget.kind, widget.size, snapshot, m_environment);
    // setCustomizing reached just the content of its time, so content made during customise mode
    // needs the flag here. With it, presses on the content go to the cell, which can then start a
    // drag.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, m_customizing);
    m_frame->setContent(m_content);
}

// Returns early when both the flag and the presence of the buttons already match the request.
void BentoCell::setCustomizing(bool customizing)
{
    if (customizing == m_customizing && (m_sizeButton != nullptr) == customizing)
        return;
    m_customizing = customizing;
    if (m_content)
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, customizing);
    // Null means "no buttons" to showNeighbours and to the early return above, and leaving the
    // mode creates none to replace these pointers.
    m_sizeButton = nullptr;
    m_removeButton = nullptr;
    m_moveEarlierButton = nullptr;
    m_moveLaterButton = nullptr;
    m_frame->setAccessory(customizing ? makeAccessory() : nullptr);
    // New buttons know nothing of the neighbours stored earlier, so their enabled state is set
    // now.
    showNeighbours();
    // If the mode ends while a drag is over the cell, the highlight must not come back with the
    // next customise mode.
    if (!customizing)
        setTargeted(false);
    m_border->update();
}

QWidget *BentoCell::makeAccessory()
{
    auto *accessory = new QWidget;
    auto *row = new QHBoxLayout(accessory);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Named after the widget they act on: nine cells have the same buttons. The moves are what
    // a drag does, for the keyboard: the cell goes before the one shown before it, or the one
    // shown after it goes before the cell.
    m_moveEarlierButton = new IconButton(u"arrow.left"_symbol, tr("Move %1 earlier").arg(title(m_widget.kind)),
                                         {.size = KelvoControlSize::Small});
    connect(m_moveEarlierButton, &IconButton::clicked, this, [this] {
        if (m_environment.dashboards && m_neighbours.before)
            m_environment.dashboards->move(m_widget.id, *m_neighbours.before);
    });
    m_moveLaterButton = new IconButton(u"arrow.right"_symbol, tr("Move %1 later").arg(title(m_widget.kind)),
                                       {.size = KelvoControlSize::Small});
    // With A, B and C shown, B's button moves C before B, which gives A, C, B. The neighbours are
    // read at the click, so the same button stays right after the order changes.
    connect(m_moveLaterButton, &IconButton::clicked, this, [this] {
        if (m_environment.dashboards && m_neighbours.after)
            m_environment.dashboards->move(*m_neighbours.after, m_widget.id);
    });
    m_sizeButton = new IconButton(u"arrow.up.left.and.arrow.down.right"_symbol, tr("Size of %1").arg(title(m_widget.kind)),
                                  {.size = KelvoControlSize::Small});
    connect(m_sizeButton, &IconButton::clicked, this, [this] {
        // Made anew for each click, so the check mark shows the current size. The cell is the
        // menu's parent, and without WA_DeleteOnClose used menus would pile up until the cell
        // goes.
        QMenu *menu = makeSizeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_sizeButton->mapToGlobal(QPoint(0, m_sizeButton->height())));
    });
    m_removeButton = new IconButton(u"xmark"_symbol, tr("Remove %1").arg(title(m_widget.kind)),
                                    {.size = KelvoControlSize::Small});
    connect(m_removeButton, &IconButton::clicked, this, [this] {
        if (m_environment.dashboards)
            m_environment.dashboards->remove(m_widget.id);
    });
    row->addWidget(m_moveEarlierButton);
    row->addWidget(m_moveLaterButton);
    row->addWidget(m_sizeButton);
    row->addWidget(m_removeButton);
    return accessory;
}

// Neighbours are stored even when there are no buttons; setCustomizing applies them once it has
// made some.
void BentoCell::setNeighbours(const Neighbours &neighbours)
{
    if (neighbours == m_neighbours)
        return;
    m_neighbours = neighbours;
    showNeighbours();
}

// A move that would go past either end is offered no more; the keyboard that pressed it goes to
// the other move, so it stays on the cell it moves.
void BentoCell::showNeighbours()
{
    if (!m_moveEarlierButton || !m_moveLaterButton)
        return;
    // Asked before the buttons change, because a widget loses the focus when it is disabled.
    const bool keyboardOnMove = m_moveEarlierButton->hasFocus() || m_moveLaterButton->hasFocus();
    m_moveEarlierButton->setEnabled(m_neighbours.before.has_value());
    m_moveLaterButton->setEnabled(m_neighbours.after.has_value());
    if (keyboardOnMove && !m_moveEarlierButton->hasFocus() && !m_moveLaterButton->hasFocus()) {
        IconButton *open = m_moveEarlierButton->isEnabled() ? m_moveEarlierButton : m_moveLaterButton;
        open->setFocus(Qt::OtherFocusReason);
    }
}

QMenu *BentoCell::makeSizeMenu()
{
    auto *menu = new QMenu(this);
    // An action group is exclusive by default, so one size is checked at a time. It belongs to the
    // menu and goes with it.
    auto *group = new QActionGroup(menu);
    for (const BentoSize size : allCases<BentoSize>()) {
        QAction *action = menu->addAction(title(size));
        action->setCheckable(true);
        action->setChecked(size == m_widget.size);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, size] {
            if (m_environment.dashboards)
                m_environment.dashboards->resize(m_widget.id, size);
        });
    }
    return menu;
}

void BentoCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The border is not in the layout, so it has to be fitted to the cell by hand.
    m_border->setGeometry(rect());
}

// Notes where a possible drag began. The event is not passed to QWidget, which would ignore it, so
// the moves that follow come to this cell.
void BentoCell::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position().toPoint();
}

void BentoCell::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Tells a shaky click from a drag. With a start distance of 10, a move of 6 across and 5 down
    // has length 11 and starts one.
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, because the drag takes over the mouse and the release may not arrive here; a
    // later move must not start a second drag.
    m_pressed = false;
    startDrag();
}

void BentoCell::startDrag()
{
    auto *mime = new QMimeData;
    // The id as text is all the drag carries, and droppedId reads it back with the matching
    // UuidText call.
    mime->setText(UuidText::write(m_widget.id));
    // The preview: the kind's symbol and title on an elevated rounded label.
    const QFont font = KelvoFont::body();
    const QString text = title(m_widget.kind);
    const QSize textSize = QFontMetrics(font).size(Qt::TextSingleLine, text);
    // The width is margin 8, symbol 14, gap 6, text and margin 8, so the text starts at 28. A text
    // of 60 by 16 gives 96 by 32, or 192 by 64 pixels on a screen with a ratio of 2.
    QPixmap preview(QSize(8 + 14 + 6 + textSize.width() + 8, 8 + std::max(14, textSize.height()) + 8) * devicePixelRatioF());
    preview.setDevicePixelRatio(devicePixelRatioF());
    preview.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixmap is handed
        // to the drag.
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), preview.deviceIndependentSize());
        KelvoPainting::fillShape(painter, box, 8, KelvoColor::elevated().color());
        SymbolImage::paint(painter, QRectF(8, (box.height() - 14) / 2, 14, 14), systemImage(m_widget.kind), 12,
                           KelvoColor::textSecondary().color(), SymbolImage::Weight::Medium);
        painter.setFont(font);
        painter.setPen(KelvoColor::textPrimary().color());
        painter.drawText(QRectF(28, 0, box.width() - 28, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(preview);
    // Waits until the drag ends. The result is not needed, since the cell that takes the drop asks
    // for the move.
    drag->exec(Qt::MoveAction);
}

// Gives the id a drag carries, or nothing outside customise mode or without text. The enter, move
// and drop handlers all decide by it, so they agree on what is accepted.
std::optional<QUuid> BentoCell::droppedId(const QMimeData *mime) const
{
    if (!m_customizing || !mime || !mime->hasText())
        return std::nullopt;
    return UuidText::read(mime->text());
}

void BentoCell::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    m_border->update();
}

void BentoCell::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedId(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

// Qt asks again as the drag moves over the cell, so the answer is worked out afresh here.
void BentoCell::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedId(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BentoCell::dragLeaveEvent(QDragLeaveEvent *event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void BentoCell::dropEvent(QDropEvent *event)
{
    // A drop comes in place of a leave event, so the highlight has to be cleared here too.
    setTargeted(false);
    const std::optional<QUuid> id = droppedId(event->mimeData());
    if (!id || !m_environment.dashboards) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dragged widget goes before this one, as with the move buttons. A cell dropped on itself
    // passes the same id twice.
    m_environment.dashboards->move(*id, m_widget.id);
}
