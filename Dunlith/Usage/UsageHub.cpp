/*
 * Holds the usage buckets and the sessions grouped from them, and renews both by loading on a
 * worker thread. A refresh sets the loading flag and hands out a future; a watcher brings the
 * result back to the event loop, where the state is updated, the change signals are emitted and
 * the future is finished. At most one refresh is under way at a time, and readings can be held
 * back until released. Stopping is final: later refreshes do nothing.
 */
#include "Usage/UsageHub.h"

#include "Platform/AppPaths.h"
#include "Usage/UsageIndex.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {
// Inclusive: at exactly 60000 ms refreshIfNeeded() still skips, at 60001 it loads.
constexpr qint64 freshForMSecs = 60 * 1000;
}

UsageHub::UsageHub(QString cachePath, SourceProvider sources, Clock clock, QObject *parent)
    : QObject(parent)
    , m_cachePath(std::move(cachePath))
    , m_sources(sources ? std::move(sources) : [] { return UsageHub::sources({}); })
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

UsageHub::~UsageHub()
{
    UsageIndex::waitForCacheWrite(m_cachePath);
}

void UsageHub::setSourceProvider(SourceProvider sources)
{
    m_sources = sources ? std::move(sources) : [] { return UsageHub::sources({}); };
}

QString UsageHub::defaultAccount()
{
    return tr("Claude Code (default)");
}

QList<UsageSource> UsageHub::sources(const QList<std::pair<QString, QString>> &claudeCodeAccounts)
{
    QList<UsageSource> sources{
        {defaultAccount(), AppPaths::defaultClaudeCodeFolder() + QStringLiteral("/projects")}};
    for (const auto &[name, configFolder] : claudeCodeAccounts)
        sources.append({name, configFolder + QStringLiteral("/projects")});
    return sources;
}

QFuture<void> UsageHub::refresh()
{
    // A caller who comes during a load gets a finished future, not that of the running load;
    // loading() tells the difference.
    if (m_loading || m_stop.stop_requested())
        return QtFuture::makeReadyFuture();
    setLoading(true);
    // The result is applied from the event loop, never inside this call, however fast the
    // load was: callers see loading() until it is.
    auto applied = std::make_shared<QPromise<void>>();
    applied->start();
    if (m_held)
        m_heldRefresh = applied;
    else
        read(applied);
    return applied->future();
}

void UsageHub::holdReadings()
{
    m_held = true;
}

void UsageHub::startReading()
{
    m_held = false;
    // Taken out before reading, so a second call finds nothing to start.
    if (std::shared_ptr<QPromise<void>> held = std::exchange(m_heldRefresh, nullptr))
        read(std::move(held));
}

void UsageHub::read(std::shared_ptr<QPromise<void>> applied)
{
    const QList<UsageSource> sources = m_sources();
    const QString cachePath = m_cachePath;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    auto *watcher = new QFutureWatcher<std::optional<QList<SourcedBucket>>>(this);
    // Connected before setFuture(), so that the end of a very fast load is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, applied] {
        // A load that yields nothing keeps the old buckets and the old refresh time, so
        // refreshIfNeeded() does not count it as a refresh.
        if (std::optional<QList<SourcedBucket>> buckets = watcher->result())
            apply(std::move(*buckets));
        else
            setLoading(false);
        applied->finish();
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([sources, cachePath, zone, stop = m_stop.get_token()] {
        return UsageIndex::load(sources, cachePath, zone, stop);
    }));
}

QFuture<void> UsageHub::refreshIfNeeded()
{
    if (m_loaded && m_lastRefresh.isValid()
        && m_lastRefresh.msecsTo(m_clock()) <= freshForMSecs)
        return QtFuture::makeReadyFuture();
    return refresh();
}

void UsageHub::stop()
{
    m_stop.request_stop();
    // A refresh still held reads nothing now.
    if (std::shared_ptr<QPromise<void>> held = std::exchange(m_heldRefresh, nullptr)) {
        // No watcher exists for a held refresh, so its flag and future are settled here.
        setLoading(false);
        held->finish();
    }
}

void UsageHub::apply(QList<SourcedBucket> buckets)
{
    // Sessions follow from the buckets alone: the same buckets (usually the very list of the
    // last load) leave them as they are.
    if (buckets != m_buckets) {
        m_buckets = std::move(buckets);
        // Listeners to this signal still find the old sessions, as those are grouped afterwards.
        emit bucketsChanged();
        QList<CodeSession> sessions = CodeSession::group(m_buckets);
        if (sessions != m_sessions) {
            m_sessions = std::move(sessions);
            emit sessionsChanged();
        }
    }
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged(true);
    }
    const QDateTime now = m_clock();
    if (now != m_lastRefresh) {
        m_lastRefresh = now;
        emit lastRefreshChanged(now);
    }
    // Comes last, so that listeners find the new data in place when loading ends.
    setLoading(false);
}

void UsageHub::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}
