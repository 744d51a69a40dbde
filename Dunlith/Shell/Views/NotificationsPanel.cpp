/*
 * Shows a fixed list of notifications over the anchor's window and holds the keyboard until it
 * closes. The constructor copies the items, builds the rows and starts listening to the whole
 * application; the caller still has to show the panel. Showing it places it and focuses the first
 * row, after which eventFilter turns keys into moves between rows, a window resize into a new
 * placement and a press outside into a close. closeEvent stops the listening, returns the keyboard
 * and emits closed.
 */
#include "Shell/Views/NotificationsPanel.h"

#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int panelWidth = 340;
constexpr int padding = 16;
constexpr int spacing = 12;
constexpr int radius = 12;
// Between the anchor and the panel, and kept free between the panel and the window's edges.
constexpr int gap = 6;
constexpr int windowMargin = 8;

// "You're all caught up.": the one row of an empty panel, where the keyboard rests.
class CaughtUpLine : public KelvoLabel
{
public:
    // Translated through NotificationsPanel, since this class has no Q_OBJECT and so no
    // translation context of its own.
    explicit CaughtUpLine(QWidget *parent)
        : KelvoLabel(NotificationsPanel::tr("You're all caught up."), KelvoFont::body(), KelvoColor::textSecondary(),
                     parent)
    {
        setObjectName(QStringLiteral("caughtUp"));
        setContentsMargins(0, 8, 0, 8);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        KelvoLabel::paintEvent(event);
        KelvoPainting::focusRing(this, 6);
    }
};

} // namespace

NotificationsPanel::NotificationsPanel(const QList<ShellNotification> &items, QWidget *anchor)
    : QWidget(anchor->window())
    , m_items(items)
    , m_anchor(anchor)
    , m_scroll(new QScrollArea(this))
    , m_list(new QWidget)
{
    // Closing also deletes the panel, but later, so a method that calls close can still return. A
    // pointer kept to the panel should be a QPointer, as in AppTopbar.
    setAttribute(Qt::WA_DeleteOnClose);
    AccessibleRole::set(this, QAccessible::Dialog);
    setAccessibleName(tr("Notifications"));
    setFixedWidth(panelWidth);
    KelvoPainting::followAppearance(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->addWidget(new KelvoLabel(tr("Notifications"), KelvoFont::h3(), KelvoColor::textPrimary(), this));

    AccessibleRole::set(m_list, QAccessible::List);
    auto *rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    // With this line m_rows is not empty even without notifications, and the keyboard has a place
    // to rest.
    if (m_items.isEmpty())
        m_rows.append(new CaughtUpLine(m_list));
    for (const ShellNotification &item : m_items) {
        auto *toast = new Toast(item.title, item.message, item.tone, {}, m_list);
        toast->setObjectName(item.id);
        toast->makeListEntry();
        m_rows.append(toast);
    }
    // The layout follows the order of m_rows, so a step in the index is a step on the screen.
    for (QWidget *row : std::as_const(m_rows))
        rows->addWidget(row);
    // The toasts' shadows stay inside the scrolled area.
    rows->setContentsMargins(0, 0, 0, 4);
    m_list->setAutoFillBackground(false);
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    // Installed on the application because outside presses and window resizes go to other objects.
    qApp->installEventFilter(this);
    // The keyboard taken elsewhere (a shortcut, a click on a control) closes the panel; a
    // window that goes to the background keeps it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && !isAncestorOf(now))
            close();
    });
}

void NotificationsPanel::place()
{
    QWidget *window = parentWidget();
    if (!window || !m_anchor)
        return;
    const int innerWidth = panelWidth - 2 * padding;
    // The height is asked for at the width the rows will have, 340 − 2 × 16 = 308, since wrapped
    // text makes it depend on the width.
    QLayout *rows = m_list->layout();
    const int listHeight = rows->hasHeightForWidth() ? rows->totalHeightForWidth(innerWidth)
                                                     : rows->totalSizeHint().height();
    const QPoint anchorCorner = m_anchor->mapTo(window, QPoint(m_anchor->width(), m_anchor->height() + gap));
    // The heading must stay the layout's first item: its height is read from there.
    const int headHeight = padding + layout()->itemAt(0)->sizeHint().height() + spacing;
    const int room = window->height() - anchorCorner.y() - windowMargin - headHeight - padding;
    // The rows get the room there is, but at least 48, or their full height if that is less. Rows
    // of 200 get 120 in a room of 120 and 48 in a room of 20; rows of 30 get 30 in both.
    m_scroll->setFixedHeight(std::max(std::min(listHeight, room), std::min(listHeight, 48)));
    adjustSize();
    // In a window 1000 wide, an anchor ending at 996 asks for 656 and gets 652, which leaves 8 at
    // the edge. The inner max keeps the upper bound from falling below the lower one in a narrow
    // window, which std::clamp does not allow.
    const int x = std::clamp(anchorCorner.x() - width(), windowMargin,
                             std::max(windowMargin, window->width() - width() - windowMargin));
    move(x, anchorCorner.y());
}

int NotificationsPanel::currentRow() const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->hasFocus())
            return row;
    }
    return -1;
}

void NotificationsPanel::focusRow(int row)
{
    if (m_rows.isEmpty())
        return;
    // Clamped, so Down on the last row stays there.
    QWidget *target = m_rows.at(std::clamp(row, 0, int(m_rows.size()) - 1));
    target->setFocus(Qt::OtherFocusReason);
    m_scroll->ensureWidgetVisible(target, 0, 0);
}

bool NotificationsPanel::focusNextPrevChild(bool next)
{
    // Tab goes round the rows and never leaves the panel.
    if (m_rows.isEmpty())
        return true;
    const int count = int(m_rows.size());
    const int current = currentRow();
    // Adding count avoids a negative remainder: with three rows, Shift+Tab on row 0 gives (0 − 1 +
    // 3) % 3 = 2. With no row focused, both directions start at row 0.
    focusRow(current < 0 ? 0 : (current + (next ? 1 : -1) + count) % count);
    return true;
}

// Taken as they reach a row, before the scrolled area would scroll by them.
bool NotificationsPanel::rowKey(const QKeyEvent *event)
{
    // Keys with other modifiers go on untouched. The keypad flag is let through because arrow keys
    // can carry it.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusRow(currentRow() + 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusRow(std::max(currentRow() - 1, 0));
        return true;
    case Qt::Key_Home:
        focusRow(0);
        return true;
    case Qt::Key_End:
        focusRow(int(m_rows.size()) - 1);
        return true;
    default:
        return false;
    }
}

bool NotificationsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter also sees objects that are not widgets, so the type is checked before the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_rows.contains(static_cast<QWidget *>(watched))) {
        if (rowKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if (target != this && !isAncestorOf(target)) {
            // A press on the anchor only closes the panel: it does not open it again.
            const bool onAnchor = m_anchor && (target == m_anchor || m_anchor->isAncestorOf(target));
            close();
            // A press elsewhere goes on to its widget, so one click both closes the panel and acts
            // there.
            return onAnchor;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NotificationsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    KelvoPainting::fillShape(painter, rect(), radius, KelvoColor::background().color(),
                             KelvoColor::borderPrimary().color());
}

void NotificationsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed before the focus moves, so that focusRow scrolls within the final height.
    place();
    raise();
    focusRow(0);
}

void NotificationsPanel::closeEvent(QCloseEvent *event)
{
    // Disconnected first: handing the keyboard to the anchor changes the focus, and the watch
    // would answer with another close.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
    // Gone with the keyboard on it, Qt would give the keyboard to whatever follows.
    const QWidget *focused = QApplication::focusWidget();
    if (m_anchor && focused && (focused == this || isAncestorOf(focused)))
        m_anchor->setFocus(Qt::PopupFocusReason);
    QWidget::closeEvent(event);
    emit closed();
}
