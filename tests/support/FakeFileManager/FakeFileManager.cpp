/*
 * Records the paths that the code under test asks to show, by either of two ways: calls to
 * org.freedesktop.FileManager1 on a private session bus, or runs of an xdg-open script put first
 * in PATH. The bus calls arrive at this object's slots and fill m_shown. The script runs in a
 * process of its own, so it appends to a log file, which is read back when a test asks.
 */
#include "FakeFileManager/FakeFileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

namespace KelvoTest {

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

FakeFileManager::FakeFileManager(const QString &binFolder, Presence presence)
    : m_openLog(binFolder + QStringLiteral("/xdg-open.log"))
{
    QDir().mkpath(binFolder);
    const QString script = binFolder + QStringLiteral("/xdg-open");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the recording xdg-open");
    // Each run adds one line, its arguments joined by spaces. The log's path stands between single
    // quotes in the script, so the folder's name must not contain one.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_openLog.toUtf8() + "'\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", binFolder.toUtf8() + ':' + qgetenv("PATH"));

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(5000))
        qFatal("cannot start a private dbus-daemon");
    const QByteArray address = m_daemon.readLine().trimmed();
    // Set before sessionBus() is called, because Qt opens that connection at its first use and
    // then keeps it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        qFatal("the private session bus cannot be reached");
    if (presence == Presence::answering) {
        // The object is registered before the name, so that a caller who sees the service on the
        // bus also finds the object.
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                QDBusConnection::ExportAllSlots)
            || !bus.registerService(kService))
            qFatal("cannot register the fake file manager");
    }
    // The session bus must be the private one: a process that used the bus before this
    // point would send its calls elsewhere.
    if (bus.interface()->isServiceRegistered(kService) != (presence == Presence::answering))
        qFatal("the session bus was opened before the fake file manager was made");
}

FakeFileManager::~FakeFileManager()
{
    QDBusConnection::sessionBus().unregisterService(kService);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void FakeFileManager::ShowItems(const QStringList &uris, const QString &)
{
    for (const QString &uri : uris)
        m_shown.append(QUrl(uri).toLocalFile());
}

void FakeFileManager::ShowFolders(const QStringList &uris, const QString &startupId)
{
    ShowItems(uris, startupId);
}

QStringList FakeFileManager::openedPaths() const
{
    return readLines(m_openLog);
}

bool FakeFileManager::waitForAnything() const
{
    // qWaitFor runs the event loop meanwhile, which lets bus calls reach ShowItems. The
    // constructor does not create the log; the script does when it runs.
    return QTest::qWaitFor([this] { return !m_shown.isEmpty() || QFile::exists(m_openLog); }, 30000);
}

} // namespace KelvoTest
