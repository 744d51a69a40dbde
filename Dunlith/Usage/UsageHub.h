#pragma once

#include "Usage/CodeSession.h"
#include "Usage/SourcedBucket.h"
#include "Usage/UsageSource.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

// The one observable model of Claude Code usage: the application creates it once and hands
// it to the pages. Lives on the main thread; the logs are read by a background task. Each
// change signal fires only when its value really changed.
class UsageHub : public QObject
{
    Q_OBJECT

public:
    // The sources to read, asked for on the main thread at the start of each refresh. The
    // application wires the profile manager here (see sources()).
    using SourceProvider = std::function<QList<UsageSource>()>;
    using Clock = std::function<QDateTime()>;

    // `sources` defaults to the default Claude Code configuration alone; `clock` to the
    // current time.
    explicit UsageHub(QString cachePath, SourceProvider sources = {}, Clock clock = {},
                      QObject *parent = nullptr);
    // Waits for the cache file's rewrite that the last refresh started.
    ~UsageHub() override;

    void setSourceProvider(SourceProvider sources);

    // The label of the default configuration (~/.claude).
    static QString defaultAccount();
    // The default configuration's projects folder, then one per Claude Code account, in the
    // given order: (display name, Claude Code configuration folder). Folders need not exist.
    static QList<UsageSource> sources(const QList<std::pair<QString, QString>> &claudeCodeAccounts);

    const QList<SourcedBucket> &buckets() const { return m_buckets; }
    // Sessions grouped from the buckets, latest end first.
    const QList<CodeSession> &sessions() const { return m_sessions; }
    bool loaded() const { return m_loaded; }
    bool loading() const { return m_loading; }
    // When the last refresh completed; invalid before the first.
    QDateTime lastRefresh() const { return m_lastRefresh; }
    QString cachePath() const { return m_cachePath; }

    // Reads the logs through the cache in the background and publishes the result. The
    // future finishes once the result has been applied, or at once when a refresh is
    // already running (that call then changes nothing).
    QFuture<void> refresh();
    // Refreshes unless a load has completed within the last 60 seconds.
    QFuture<void> refreshIfNeeded();
    // For the quit: the reading under way ends between two pieces of a log, publishing
    // nothing and writing no cache file, and later refreshes read nothing.
    void stop();
    // Refreshes asked for from now on wait (loading() meanwhile) until startReading(). The
    // application holds them until its window has shown its first picture: a first reading of
    // a large home keeps every processor busy for seconds, and the window waited for one.
    void holdReadings();
    void startReading();

signals:
    void bucketsChanged();
    void sessionsChanged();
    void loadedChanged(bool loaded);
    void loadingChanged(bool loading);
    void lastRefreshChanged(const QDateTime &lastRefresh);

private:
    void apply(QList<SourcedBucket> buckets);
    void setLoading(bool loading);
    // Reads the logs in the background; `applied` finishes once the result is applied.
    void read(std::shared_ptr<QPromise<void>> applied);

    const QString m_cachePath;
    SourceProvider m_sources;
    Clock m_clock;
    QList<SourcedBucket> m_buckets;
    QList<CodeSession> m_sessions;
    bool m_loaded = false;
    bool m_loading = false;
    QDateTime m_lastRefresh;
    std::stop_source m_stop;
    bool m_held = false;
    // The refresh asked for while readings are held.
    std::shared_ptr<QPromise<void>> m_heldRefresh;
};
