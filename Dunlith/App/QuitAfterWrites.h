#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class KelvoAlert;
class KelvoHub;
class QWidget;

// Holds the quit while changes to the memory are still being written (another program may
// hold the memory's lock): the window stays, or shows again, saying "Saving…" with a way to
// quit anyway. Once the writes are over the quit goes on; when one of them failed, that is
// shown first, and the window goes when the user has read it. When the session ends, nobody
// may be there to read it: the quit then waits only for the writes, each of which gives up
// within the memory's lock wait, and what failed goes to the log.
class QuitAfterWrites : public QObject
{
    Q_OBJECT

public:
    QuitAfterWrites(KelvoHub &hub, QWidget *window, QObject *parent = nullptr);

    // Calls `quit` once nothing is pending (within the call when nothing is), or when the user
    // chooses to quit anyway. A second call while one waits changes nothing.
    void run(std::function<void()> quit);
    // The session ends (a termination signal): from now on the quit shows nothing, and one
    // waiting only for the user to read a failure goes at once.
    void sessionEnds();
    // The question shown while it waits, or the failure after it; null otherwise.
    KelvoAlert *alert() const;

private:
    void writesChanged();
    void showSaving();
    void showFailures();
    void logFailures() const;
    void finish();

    KelvoHub &m_hub;
    QWidget *m_window;
    std::function<void()> m_quit;
    QStringList m_failures;
    QPointer<KelvoAlert> m_alert;
    bool m_sessionEnds = false;
};
