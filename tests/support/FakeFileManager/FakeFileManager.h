#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

namespace KelvoTest {

// A private session bus for one test process, optionally with a file manager on it that
// records what it was asked to show (org.freedesktop.FileManager1.ShowItems), and an
// xdg-open of the test's own that records what it was asked to open. Make it before
// anything in the process uses the session bus: the bus address is read once.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    enum class Presence { answering, absent };

    // `binFolder` receives the recording xdg-open and goes first on PATH.
    explicit FakeFileManager(const QString &binFolder, Presence presence = Presence::answering);
    ~FakeFileManager() override;

    // Local paths shown through D-Bus, in order.
    QStringList shownPaths() const { return m_shown; }
    // Arguments of each xdg-open start, one line per start.
    QStringList openedPaths() const;
    // Waits until something was shown or opened (at most five seconds).
    bool waitForAnything() const;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowFolders(const QStringList &uris, const QString &startupId);

private:
    QProcess m_daemon;
    QString m_openLog;
    QStringList m_shown;
};

} // namespace KelvoTest
