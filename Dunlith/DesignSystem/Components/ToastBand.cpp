#include "DesignSystem/Components/ToastBand.h"

#include "DesignSystem/Components/Toast.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

ToastBand::ToastBand(QWidget *host, Reserve reserve)
    : QObject(host)
    , m_host(host)
    , m_reserve(std::move(reserve))
{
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
