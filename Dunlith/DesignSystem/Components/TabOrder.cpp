/*
 * Reorders and searches Qt's focus chain. Walk gathers the Tab stops of a widget tree in reading
 * order, and chain() links them pair by pair; followLayout() does this for one tree, followRoots()
 * for several. The other functions read the current chain or the window's focus widget, or move
 * the focus. An order reflects the widgets present at the call, so it has to be made again once
 * controls are added or replaced.
 */
#include "DesignSystem/Components/TabOrder.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace {

class Walk
{
public:
    explicit Walk(const QWidget *root) : m_root(root) {}

    void widget(QWidget *widget)
    {
        // The root may be a window of its own; a window inside it keeps its own order.
        if ((widget != m_root && widget->isWindow()) || m_seen.contains(widget))
            return;
        // Marked before descending, because a widget in a layout is met twice: as a layout item
        // and again as a child of its parent. The first meeting, in layout order, decides its
        // place.
        m_seen.insert(widget);
        QWidget *proxy = widget->focusProxy();
        // A control made of others that hands its focus to one of them moves as a whole.
        const bool compound = proxy && widget->isAncestorOf(proxy);
        // A widget whose proxy lies outside it is no stop of its own, but its children are still
        // walked.
        if ((widget->focusPolicy() & Qt::TabFocus) && (!proxy || compound))
            controls.append(widget);
        if (compound)
            return;
        if (QLayout *own = widget->layout())
            layout(own);
        for (QObject *child : widget->children()) {
            if (child->isWidgetType())
                this->widget(static_cast<QWidget *>(child));
        }
    }

    QList<QWidget *> controls;

private:
    void layout(QLayout *layout)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QWidget *inside = item->widget())
                widget(inside);
            else if (QLayout *nested = item->layout())
                this->layout(nested);
        }
    }

    const QWidget *m_root;
    QSet<QWidget *> m_seen;
};

} // namespace

namespace {

bool reachedByTab(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
        && !widget->focusProxy();
}

} // namespace

QWidget *TabOrder::firstControl(QWidget *root)
{
    // A page's scroll area, a stop of its own, gives way to the first control it holds.
    QWidget *firstStop = nullptr;
    // The focus chain is a ring, so coming back to root means every widget has been tried.
    for (QWidget *widget = root->nextInFocusChain(); widget && widget != root; widget = widget->nextInFocusChain()) {
        if (!root->isAncestorOf(widget) || !reachedByTab(widget))
            continue;
        const QList<QWidget *> inside = widget->findChildren<QWidget *>();
        const bool holdsControls = std::any_of(inside.cbegin(), inside.cend(), reachedByTab);
        if (!qobject_cast<QAbstractScrollArea *>(widget) || !holdsControls)
            return widget;
        if (!firstStop)
            firstStop = widget;
    }
    if (firstStop)
        return firstStop;
    // Root is tried last because the loop starts after it and stops on reaching it.
    return reachedByTab(root) ? root : nullptr;
}

bool TabOrder::keyboardWithin(const QWidget *root)
{
    const QWidget *keyboard = root->window()->focusWidget();
    return !keyboard || keyboard == root || root->isAncestorOf(keyboard);
}

bool TabOrder::keyboardInside(const QWidget *container)
{
    const QWidget *keyboard = container->window()->focusWidget();
    return keyboard && keyboard != container && container->isAncestorOf(keyboard);
}

void TabOrder::giveKeyboard(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
    // Goes on past the first scroll area, from the innermost outwards, so a control in nested
    // areas is revealed in each of them.
    for (QWidget *holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(holder))
            area->ensureWidgetVisible(control);
    }
}

namespace {

void chain(const QList<QWidget *> &controls)
{
    // For A, B, C this links A to B, then B to C. Fewer than two controls leave the chain as it
    // was.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace

void TabOrder::followLayout(QWidget *root)
{
    Walk walk(root);
    walk.widget(root);
    chain(walk.controls);
}

void TabOrder::followRoots(QWidget *container, const QList<QWidget *> &roots)
{
    QList<QWidget *> controls;
    // Searches backwards for the nearest Tab stop outside the container and puts it at the head of
    // the list, so the first control found under the roots is linked right after it. If there is
    // none, the controls are only linked to each other.
    for (QWidget *before = container->previousInFocusChain(); before && before != container;
         before = before->previousInFocusChain()) {
        if (!container->isAncestorOf(before) && (before->focusPolicy() & Qt::TabFocus)) {
            controls.append(before);
            break;
        }
    }
    for (QWidget *root : roots) {
        Walk walk(root);
        walk.widget(root);
        controls += walk.controls;
    }
    chain(controls);
}
