/*
 * Runs a private D-Bus daemon and a gnome-keyring-daemon on it for one test process. The
 * constructor goes in a fixed order, as each step needs the one before: bus, environment variable,
 * GLib's shared connection, keyring daemon. A step that fails there leaves its reason in m_error
 * and ends the construction. Starting or stopping the keyring daemon also waits until the bus
 * agrees on whether the Secret Service name is taken.
 */
#include "Keyring/KeyringSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace KelvoTest {

namespace {

constexpr auto secretService = "org.freedesktop.secrets";
// Holds for each wait by itself: startDaemon() may take this long for the process and as long
// again for the name.
constexpr int startTimeoutMs = 20000;

// A session bus with no service folders: nothing starts by itself, so a stopped keyring
// daemon stays stopped.
QByteArray busConfig(const QString &folder)
{
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(folder).toUtf8();
}

} // namespace

KeyringSession::KeyringSession()
{
    if (!startBus())
        return;
    // Must come before g_bus_get_sync(), which takes the session bus's address from the
    // environment.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    // The keyring library's connection would otherwise end the whole process when the bus
    // goes away at the end of the test.
    GError *failure = nullptr;
    GDBusConnection *connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!connection) {
        m_error = QString::fromUtf8(failure->message);
        g_error_free(failure);
        return;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    m_connection = connection;
    if (!startDaemon() && m_error.isEmpty())
        m_error = QStringLiteral("gnome-keyring-daemon did not register the Secret Service");
}

KeyringSession::~KeyringSession()
{
    // Goes before the bus is killed, because it asks the bus whether the name is gone.
    stopDaemon();
    m_bus.kill();
    m_bus.waitForFinished();
    if (m_connection)
        g_object_unref(static_cast<GDBusConnection *>(m_connection));
}

bool KeyringSession::startBus()
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(m_folder.path())) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    // Puts the buffered text on disk before dbus-daemon reads it.
    file.close();
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                 QStringLiteral("--config-file=") + config});
    if (!m_bus.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("dbus-daemon: ") + m_bus.errorString();
        return false;
    }
    // Ends with a whole line, or when the bus exits or stays silent too long; an address still
    // empty then counts as a failure.
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(startTimeoutMs)) {
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon gave no address");
    return !m_address.isEmpty();
}

void KeyringSession::stopDaemon()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(startTimeoutMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // The process can be gone a moment before the bus gives up its name.
    waitForSecretService(false);
}

bool KeyringSession::startDaemon()
{
    m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                    QStringLiteral("--components=secrets")});
    if (!m_daemon.waitForStarted(startTimeoutMs))
        return false;
    // The login keyring's password, empty; the daemon reads it up to the end of input.
    m_daemon.write("\n");
    m_daemon.closeWriteChannel();
    return waitForSecretService(true);
}

// Without a connection the name counts as not registered, so waiting for false also succeeds when
// the bus cannot be reached.
bool KeyringSession::waitForSecretService(bool registered)
{
    const QString name = QStringLiteral("keyring-session-watch");
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
    const bool reached = QTest::qWaitFor(
        [&bus, registered] {
            const bool isRegistered = bus.isConnected() && bus.interface()
                                      && bus.interface()->isServiceRegistered(QLatin1String(secretService)).value();
            return isRegistered == registered;
        },
        startTimeoutMs);
    // Frees the name, so that the next call connects anew instead of getting this connection back.
    QDBusConnection::disconnectFromBus(name);
    return reached;
}

} // namespace KelvoTest
