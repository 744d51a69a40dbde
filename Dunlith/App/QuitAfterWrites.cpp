/*
 * Delays a quit until the hub has no pending writes, then calls the stored callback once. A
 * waiting callback doubles as the state: while it is set a quit is in progress, and finishing
 * empties it. Hub signals, the alert's buttons and the end of the session all lead to the same
 * finishing step, which ignores whoever comes second. The end of the session may be announced
 * before or during the wait.
 */
#include "App/QuitAfterWrites.h"

#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "MemoryHub/KelvoHub.h"

#include <QLoggingCategory>
#include <QWidget>

namespace {
Q_LOGGING_CATEGORY(lcQuit, "ai.kelvo.quit")
}

QuitAfterWrites::QuitAfterWrites(KelvoHub &hub, QWidget *window, QObject *parent)
    : QObject(parent), m_hub(hub), m_window(window)
{
}

KelvoAlert *QuitAfterWrites::alert() const
{
    return m_alert;
}

void QuitAfterWrites::run(std::function<void()> quit)
{
    if (m_quit)
        return;
    if (m_hub.pendingWrites() == 0) {
        quit();
        return;
    }
    m_quit = std::move(quit);
    // Only failures reported from here on are collected; with nothing pending, the call has
    // already quit above.
    connect(&m_hub, &KelvoHub::anyWriteFailed, this, [this](const QString &message) { m_failures.append(message); });
    connect(&m_hub, &KelvoHub::pendingWritesChanged, this, &QuitAfterWrites::writesChanged);
    if (!m_sessionEnds)
        showSaving();
}

void QuitAfterWrites::sessionEnds()
{
    m_sessionEnds = true;
    // Nothing pending while a quit still waits means that the failure alert is open. With writes
    // pending, the last of them ends the wait instead.
    if (m_quit && m_hub.pendingWrites() == 0) {
        logFailures();
        finish();
    }
}

void QuitAfterWrites::showSaving()
{
    // A window closed by the user comes back: what it waits for is said there.
    m_window->show();
    m_window->raise();
    m_alert = new KelvoAlert(tr("Saving…"),
                             tr("Kelvo AI quits as soon as your changes to the memory are saved. Another program "
                                "is using the memory at the moment."),
                             m_window);
    // Closing deletes the alert, and the guarded pointer then turns null by itself.
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    KelvoButton *quitAnyway = m_alert->addButton(tr("Quit Anyway"), KelvoAlert::Role::destructive);
    connect(m_alert, &QDialog::finished, this, [this, alert = m_alert.data(), quitAnyway] {
        // Escape only puts the question away: the quit still waits for the writes.
        if (alert->clickedButton() == quitAnyway)
            finish();
    });
    m_alert->open();
}

void QuitAfterWrites::writesChanged()
{
    if (!m_quit || m_hub.pendingWrites() > 0)
        return;
    // The wait is over, so writes that begin while the failures are on show neither add to the
    // list nor bring up a second alert.
    disconnect(&m_hub, nullptr, this, nullptr);
    if (m_alert) {
        // Closed without a button: not a choice to quit anyway.
        disconnect(m_alert, &QDialog::finished, this, nullptr);
        m_alert->close();
    }
    if (m_failures.isEmpty() || m_sessionEnds) {
        logFailures();
        finish();
    } else {
        showFailures();
    }
}

void QuitAfterWrites::showFailures()
{
    m_window->show();
    m_window->raise();
    m_alert = new KelvoAlert(tr("A change to the memory wasn't saved"), m_failures.join(QLatin1Char('\n')), m_window);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->addButton(tr("Quit"), KelvoAlert::Role::primary);
    // However this alert is closed, by button or Escape, the quit goes on, unlike with the saving
    // alert.
    connect(m_alert, &QDialog::finished, this, &QuitAfterWrites::finish);
    m_alert->open();
}

void QuitAfterWrites::logFailures() const
{
    for (const QString &failure : m_failures)
        qCWarning(lcQuit).noquote() << "at the quit:" << failure;
}

void QuitAfterWrites::finish()
{
    if (!m_quit)
        return;
    disconnect(&m_hub, nullptr, this, nullptr);
    // Emptied before the call, so that a signal arriving during the quit finds nothing left to
    // run.
    const std::function<void()> quit = std::exchange(m_quit, nullptr);
    quit();
}
