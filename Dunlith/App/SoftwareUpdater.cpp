/*
 * Fetches the update feed over the network and turns the reply into one Outcome, sent through the
 * checked signal. The timer, start() and checkForUpdates() all lead to check(), whose trigger
 * decides whether a quiet result is reported. A request finishes later, in a lambda that reads the
 * feed and compares versions.
 */
#include "App/SoftwareUpdater.h"

#include "App/UpdateFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// A transfer that stalls this long is aborted and its reply finishes with an error, so the check
// still ends.
constexpr int transferTimeoutMs = 30000;
}

SoftwareUpdater::SoftwareUpdater(QUrl feed, QVersionNumber currentVersion, QObject *parent)
    : QObject(parent)
    , m_feed(std::move(feed))
    , m_currentVersion(std::move(currentVersion))
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    m_network->setTransferTimeout(transferTimeoutMs);
    m_timer->setInterval(automaticCheckIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { check(Trigger::schedule); });
}

void SoftwareUpdater::start()
{
    if (m_started)
        return;
    // Set before the feed test, so isStarted() is true after start() even when no feed is set up
    // and no timer runs.
    m_started = true;
    if (!isConfigured())
        return;
    m_timer->start();
    check(Trigger::schedule);
}

void SoftwareUpdater::checkForUpdates()
{
    check(Trigger::user);
}

void SoftwareUpdater::check(Trigger trigger)
{
    const bool userInitiated = trigger == Trigger::user;
    // Only a user's check gets here without a feed, as start() returns before it schedules one.
    if (!isConfigured()) {
        emit checked({Outcome::Kind::notConfigured,
                      tr("Updates aren't set up for this copy of Kelvo AI: it has no update feed. "
                         "Install new versions the way you installed this one."),
                      {}},
                     userInitiated);
        return;
    }
    QNetworkReply *reply = m_network->get(QNetworkRequest(m_feed));
    connect(reply, &QNetworkReply::finished, this, [this, reply, userInitiated] {
        reply->deleteLater();
        Outcome outcome;
        if (reply->error() != QNetworkReply::NoError) {
            outcome = {Outcome::Kind::failed,
                       tr("Couldn't check for updates: %1").arg(reply->errorString()), {}};
        } else {
            // Caught inside the lambda so that no exception passes into Qt's event loop; an
            // unreadable feed becomes a failed outcome.
            try {
                const std::optional<UpdateFeed::Release> newest = UpdateFeed::newest(reply->readAll());
                // Segments compare as numbers, so 1.9 is older than 1.10. A feed with no readable
                // release counts as up to date.
                if (newest && m_currentVersion < newest->version) {
                    outcome = {Outcome::Kind::available,
                               tr("Kelvo AI %1 is available; you have %2.")
                                   .arg(newest->version.toString(), m_currentVersion.toString()),
                               newest->page};
                } else {
                    outcome = {Outcome::Kind::upToDate,
                               tr("Kelvo AI %1 is the newest version.").arg(m_currentVersion.toString()),
                               {}};
                }
            } catch (const UpdateFeedError &error) {
                outcome = {Outcome::Kind::failed,
                           tr("Couldn't check for updates: %1").arg(error.description()), {}};
            }
        }
        if (userInitiated || outcome.kind == Outcome::Kind::available)
            emit checked(outcome, userInitiated);
    });
}
