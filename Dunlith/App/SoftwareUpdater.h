#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

class QNetworkAccessManager;
class QTimer;

// The application's updater. It reads an update feed when the build names one, and says
// plainly when none is set up. It never downloads or runs anything: an available update
// is announced with the page to get it from.
class SoftwareUpdater : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        enum class Kind { notConfigured, upToDate, available, failed };
        Kind kind = Kind::notConfigured;
        // What to tell the user.
        QString text {};
        // Where an available version can be had.
        QUrl page {};
    };

    static constexpr int automaticCheckIntervalMs = 24 * 60 * 60 * 1000;

    // An empty feed means updates are not set up for this build.
    SoftwareUpdater(QUrl feed, QVersionNumber currentVersion, QObject *parent = nullptr);

    bool isConfigured() const { return !m_feed.isEmpty(); }
    bool isStarted() const { return m_started; }

    // Begins the background checks: at once, then once a day, when a feed is set up. Their
    // outcome is reported only when an update is available.
    void start();
    // A check the user asked for; its outcome is always reported.
    void checkForUpdates();

signals:
    void checked(const SoftwareUpdater::Outcome &outcome, bool userInitiated);

private:
    enum class Trigger { schedule, user };
    void check(Trigger trigger);

    const QUrl m_feed;
    const QVersionNumber m_currentVersion;
    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    bool m_started = false;
};
