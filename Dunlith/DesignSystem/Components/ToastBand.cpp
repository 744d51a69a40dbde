#include "DesignSystem/Components/ToastBand.h"

#include "DesignSystem/Components/Toast.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

namespace {

// A widget that holds notices as assistive technology sees it: the children Qt lists for it and
// the notices shown over it. Qt's own lists for a scroll area its view, bars and corner, and
// for a stack its pages, so a notice shown there was missing from the tree.
class AccessibleNoticeHost : public QAccessibleWidget
{
public:
    AccessibleNoticeHost(QWidget *host, QAccessible::Role role) : QAccessibleWidget(host, role) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList shown = children();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!widget()->isVisible())
            return nullptr;
        // The notices lie over the rest, so they are found first.
        QWidgetList shown = children();
        std::stable_partition(shown.begin(), shown.end(), [](const QWidget *widget) { return qobject_cast<const Toast *>(widget); });
        for (QWidget *widget : std::as_const(shown)) {
            if (widget->isVisible() && QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(widget);
        }
        return nullptr;
    }

protected:
    // A notice hidden on its way out stays, as any hidden widget does, until it is gone.
    QWidgetList notices() const
    {
        QWidgetList found;
        for (Toast *notice : widget()->findChildren<Toast *>(Qt::FindDirectChildrenOnly))
            found.append(notice);
        return found;
    }

    virtual QWidgetList children() const = 0;
};

class AccessibleScrollArea : public AccessibleNoticeHost
{
public:
    explicit AccessibleScrollArea(QAbstractScrollArea *area) : AccessibleNoticeHost(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }

private:
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }

    // As Qt's, hidden bars and corner left out, with the notices after the view.
    QWidgetList children() const override
    {
        QWidgetList shown {area()->viewport()};
        shown.append(notices());
        for (const QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar->isVisible())
                shown.append(bar->parentWidget());
        }
        if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible())
            shown.append(corner);
        return shown;
    }
};

class AccessibleStack : public AccessibleNoticeHost
{
public:
    explicit AccessibleStack(QStackedWidget *stack) : AccessibleNoticeHost(stack, QAccessible::LayeredPane) {}

private:
    // As Qt's, every page, with the notices after them.
    QWidgetList children() const override
    {
        const auto *stack = static_cast<QStackedWidget *>(widget());
        QWidgetList shown;
        for (int i = 0; i < stack->count(); ++i)
            shown.append(stack->widget(i));
        return shown + notices();
    }
};

// Every plain scroll area (a page's above all) and stack; the item views and text fields keep
// their own.
QAccessibleInterface *accessibleNoticeHost(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(QScrollArea::staticMetaObject.className()))
        return new AccessibleScrollArea(static_cast<QScrollArea *>(object));
    if (className == QLatin1String(QStackedWidget::staticMetaObject.className()))
        return new AccessibleStack(static_cast<QStackedWidget *>(object));
    return nullptr;
}

} // namespace

ToastBand::ToastBand(QWidget *host, Reserve reserve)
    : QObject(host)
    , m_host(host)
    , m_reserve(std::move(reserve))
{
    // Before any page holds a band: the application's shell makes the first one.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleNoticeHost);
        return true;
    }();
    Q_UNUSED(accessible);
    host->installEventFilter(this);
    // A scroll area lays its view out after the filter has seen its own resize.
    if (const auto *scroll = qobject_cast<const QAbstractScrollArea *>(host))
        scroll->viewport()->installEventFilter(this);
}

void ToastBand::show(const QString &title, std::optional<QString> message, KelvoTone tone,
                     std::function<void()> onClose)
{
    // What the user has just used, before the notice takes the place under the pointer: the
    // control with the focus, and the one under the pointer (a control is left without focus
    // while it is disabled, as Listen is during a preview).
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const QPointer<QWidget> pointed = controlUnderPointer();
    // The band made for the notice it replaces keeps its height: a shorter notice does not
    // pull the content of a page scrolled to its end down under the pointer.
    removeToast();
    m_toast = new Toast(title, std::move(message), tone, std::move(onClose), m_host);
    place();
    m_toast->show();
    // Once the scroll area has taken in its smaller view.
    QMetaObject::invokeMethod(
        this,
        [this, focused, pointed] {
            keepInView(focused);
            keepInView(pointed);
        },
        Qt::QueuedConnection);
}

void ToastBand::clear()
{
    if (!m_toast)
        return;
    removeToast();
    reserve(0);
}

void ToastBand::removeToast()
{
    if (!m_toast)
        return;
    // Later: this may run inside the toast's own close button.
    m_toast->hide();
    m_toast->deleteLater();
    m_toast = nullptr;
}

void ToastBand::reserve(int height)
{
    if (height == m_band)
        return;
    m_band = height;
    m_reserve(height);
}

bool ToastBand::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || (watched == m_host && event->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, event);
}

void ToastBand::place()
{
    if (!m_toast)
        return;
    // The whole host, the band included (however the owner keeps its content above it); a
    // scroll area's notice lines up with its view, beside the scroll bar.
    QRect area = m_host->rect();
    if (const auto *scroll = qobject_cast<const QAbstractScrollArea *>(m_host)) {
        const QRect view = scroll->viewport()->geometry();
        area = scroll->contentsRect();
        area.setLeft(view.left());
        area.setRight(view.right());
    }
    const int width = std::max(0, std::min(widest, area.width() - 2 * margin));
    const int height = m_toast->hasHeightForWidth() ? m_toast->heightForWidth(width) : m_toast->sizeHint().height();
    reserve(std::max(m_band, height + 2 * margin));
    m_toast->setGeometry(area.right() + 1 - margin - width, area.bottom() + 1 - margin - height, width, height);
    m_toast->raise();
}

QWidget *ToastBand::controlUnderPointer()
{
    QWidget *pointed = QApplication::widgetAt(QCursor::pos());
    while (pointed && pointed->focusPolicy() == Qt::NoFocus)
        pointed = pointed->parentWidget();
    return pointed;
}

void ToastBand::keepInView(QWidget *control)
{
    auto *scroll = qobject_cast<QScrollArea *>(m_host);
    if (!m_toast || !scroll || !scroll->widget() || !control || !scroll->widget()->isAncestorOf(control))
        return;
    const QWidget *view = scroll->viewport();
    const QRect shown(control->mapTo(view, QPoint(0, 0)), control->size());
    // Only a control the smaller view now cuts at its bottom: its top never leaves the view.
    const int cut = shown.bottom() - (view->height() - 1);
    if (cut <= 0 || shown.top() < 0)
        return;
    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(bar->value() + std::min(cut, shown.top()));
}
