#include "DesignSystem/Components/ToastBand.h"

#include "DesignSystem/Components/Toast.h"

#include <QApplication>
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
}

void ToastBand::show(const QString &title, std::optional<QString> message, KelvoTone tone,
                     std::function<void()> onClose)
{
    // The band made for the notice it replaces keeps its height: a shorter notice does not
    // pull the content of a page scrolled to its end down under the pointer.
    removeToast();
    m_toast = new Toast(title, std::move(message), tone, std::move(onClose), m_host);
    place();
    m_toast->show();
    // Once the scroll area has taken in its smaller view.
    QMetaObject::invokeMethod(this, &ToastBand::keepFocusInView, Qt::QueuedConnection);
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
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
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

void ToastBand::keepFocusInView()
{
    auto *scroll = qobject_cast<QScrollArea *>(m_host);
    QWidget *focus = QApplication::focusWidget();
    if (!m_toast || !scroll || !scroll->widget() || !focus || !scroll->widget()->isAncestorOf(focus))
        return;
    const QWidget *view = scroll->viewport();
    const QRect shown(focus->mapTo(view, QPoint(0, 0)), focus->size());
    // Only a control the smaller view now cuts at its bottom: its top never leaves the view.
    const int cut = shown.bottom() - (view->height() - 1);
    if (cut <= 0 || shown.top() < 0)
        return;
    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(bar->value() + std::min(cut, shown.top()));
}
