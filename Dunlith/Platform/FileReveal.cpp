/*
 * Asks for the item to be shown over the session bus, and opens its parent folder when there is no
 * bus or the call fails. The reply comes to the watcher after reveal() has returned, so that
 * second fallback needs a running event loop.
 */
#include "Platform/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QUrl>

Q_LOGGING_CATEGORY(lcReveal, "com.kelvo.ai.reveal")

namespace {

void openParentFolder(const QString &path)
{
    // Without cleanPath() a trailing slash would count as a level: "/a/b/" would give "/a/b"
    // itself instead of "/a".
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {parent}))
        qCWarning(lcReveal) << "xdg-open could not be started for" << parent;
}

} // namespace

void FileReveal::reveal(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(absolute);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent, so it must delete itself once finished; the lambda holds its own
    // copy of the path because reveal() is gone by then.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [absolute](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<> reply = *finished;
                         if (reply.isError()) {
                             qCInfo(lcReveal) << "no file manager answered:" << reply.error().name();
                             openParentFolder(absolute);
                         }
                         finished->deleteLater();
                     });
}
