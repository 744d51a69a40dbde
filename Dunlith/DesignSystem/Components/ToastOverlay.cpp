#include "DesignSystem/Components/ToastOverlay.h"

#include "DesignSystem/Components/Toast.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

ToastOverlay::ToastOverlay(QWidget *host, MakeRoom makeRoom)
    : QObject(host)
    , m_host(host)
    , m_makeRoom(std::move(makeRoom))
{
    host->installEventFilter(this);
}

void ToastOverlay::show(const QString &title, std::optional<QString> message, KelvoTone tone,
                        std::function<void()> onClose)
{
    // The room made for the notice it replaces stays: a shorter notice does not pull the end of
    // a page scrolled to its end down under the pointer.
    removeToast();
    m_toast = new Toast(title, std::move(message), tone, std::move(onClose), m_host);
    place();
    m_toast->show();
}

void ToastOverlay::clear()
{
    if (!m_toast)
        return;
    removeToast();
    makeRoom(0);
}

void ToastOverlay::removeToast()
{
    if (!m_toast)
        return;
    // Later: this may run inside the toast's own close button.
    m_toast->hide();
    m_toast->deleteLater();
    m_toast = nullptr;
}

void ToastOverlay::makeRoom(int height)
{
    if (height == m_room)
        return;
    m_room = height;
    if (m_makeRoom)
        m_makeRoom(height);
}

bool ToastOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, event);
}

void ToastOverlay::place()
{
    if (!m_toast)
        return;
    const int width = std::max(0, std::min(widest, m_host->width() - 2 * margin));
    const int height = m_toast->hasHeightForWidth() ? m_toast->heightForWidth(width) : m_toast->sizeHint().height();
    m_toast->setGeometry(m_host->width() - margin - width, std::max(0, m_host->height() - margin - height), width,
                         height);
    m_toast->raise();
    makeRoom(std::max(m_room, height + 2 * margin));
}
