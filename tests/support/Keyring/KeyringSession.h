#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace KelvoTest {

// A keyring of the test's own: a private session bus without service activation and a
// gnome-keyring-daemon (Secret Service only) with its login keyring unlocked, in the
// test's HOME. DBUS_SESSION_BUS_ADDRESS points at that bus from construction on, so
// parallel tests never share a keyring. Make one before anything talks to D-Bus, and only
// one per process: the keyring library keeps its first bus connection for the process's
// life, so the cases of a test program run one per process (as ctest runs them).
class KeyringSession
{
public:
    KeyringSession();
    ~KeyringSession();
    KeyringSession(const KeyringSession &) = delete;
    KeyringSession &operator=(const KeyringSession &) = delete;

    // Whether the bus and the keyring daemon run; the reason when not.
    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Stops the keyring daemon (the bus stays): keyring calls fail until it starts again.
    void stopDaemon();
    // Starts the daemon again on the same keyring files; false when it does not come up.
    bool startDaemon();

private:
    bool startBus();
    bool waitForSecretService(bool registered);

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    // The process's shared bus connection, kept so that its end does not end the test.
    void *m_connection = nullptr;
};

} // namespace KelvoTest
