/*
 * Groups usage records into buckets: buckets() and bucketViews() both end in bucketGroups(), which
 * works in passes over indices into the input. The first pass numbers the sessions and finds their
 * starts, the second picks one record per response key and joins the sessions that share one, and
 * the third walks the picks in date order to add up totals and active time. The order matters:
 * picking needs the final session starts, and the time gaps need picks that are free of duplicates
 * and sorted.
 */
#include "Usage/ClaudeCodeLog.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Longest pause between two responses of a session that still counts as active time: 1800 s is
// added whole, 1800.001 s adds nothing.
constexpr double maxActiveGapSeconds = 1800;

// Texts enter as their Numbering values, so comparing and hashing touch no strings; the numbers
// mean something only within one bucketGroups() call.
struct BucketKey
{
    int account;
    int session;
    qint64 day;
    int model;
    bool subagent;

    friend bool operator==(const BucketKey &, const BucketKey &) = default;
};

size_t qHash(const BucketKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.account, key.session, key.day, key.model, key.subagent);
}

// Small dense numbers for the texts that records repeat (accounts, sessions, models).
class Numbering
{
public:
    int operator()(const QString &text)
    {
        // Neighbouring records mostly share one text, often the very same string data.
        if (m_last >= 0 && (text.constData() == m_lastText.constData() || text == m_lastText))
            return m_last;
        // One lookup: a stored 0 means "not numbered yet", numbers are kept one higher.
        int &stored = m_numbers[text];
        // The lookup has already inserted the text, so the size counts it: the first text stores 1
        // and yields 0, the second stores 2 and yields 1.
        if (stored == 0)
            stored = int(m_numbers.size());
        m_last = stored - 1;
        m_lastText = text;
        return m_last;
    }

private:
    QHash<QString, int> m_numbers;
    QString m_lastText;
    // Negative until the first call: an empty first text equals the default m_lastText and would
    // otherwise be answered with -1.
    int m_last = -1;
};

// The calendar day holding an instant, remembered between calls: records arrive in date
// order, so the zone's rules are consulted about once a day of data.
class DayCutter
{
public:
    explicit DayCutter(const QTimeZone &zone) : m_zone(zone) {}

    qint64 dayStart(qint64 msecs)
    {
        // The end is exclusive, so midnight itself opens the next day.
        if (msecs < m_start || msecs >= m_end) {
            const QDate date = QDateTime::fromMSecsSinceEpoch(msecs, m_zone).date();
            m_start = date.startOfDay(m_zone).toMSecsSinceEpoch();
            // The next day's start is asked of the zone instead of adding 24 hours, because a day
            // with a clock change may last 23 or 25.
            m_end = date.addDays(1).startOfDay(m_zone).toMSecsSinceEpoch();
            if (m_end <= msecs) // a zone without a valid next midnight: never reuse
                m_end = msecs + 1;
        }
        return m_start;
    }

private:
    QTimeZone m_zone;
    // An empty range, so the first call computes its day.
    qint64 m_start = std::numeric_limits<qint64>::max();
    qint64 m_end = std::numeric_limits<qint64>::min();
};

void appendNew(QStringList &to, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!to.contains(path))
            to.append(path);
    }
}

// Sessions joined by the response keys they share.
class SessionGroups
{
public:
    void add() { m_parent.push_back(int(m_parent.size())); }
    int find(int session)
    {
        while (m_parent[size_t(session)] != session) {
            // Shortens the path while walking it, by pointing each visited session at its
            // grandparent: with 3→2→1→0, find(3) leaves 3→1→0.
            m_parent[size_t(session)] = m_parent[size_t(m_parent[size_t(session)])];
            session = m_parent[size_t(session)];
        }
        return session;
    }
    // Links root to root, so whole groups merge; joining two sessions of the same group changes
    // nothing.
    void join(int a, int b) { m_parent[size_t(find(a))] = find(b); }

    // Dense group numbers from 0, in order of each group's first session.
    std::vector<int> numbered(int &count)
    {
        std::vector<int> number(m_parent.size(), -1);
        std::vector<int> ofSession(m_parent.size());
        count = 0;
        for (size_t s = 0; s < m_parent.size(); ++s) {
            // Numbers are kept per root, which all sessions of a group share: of three sessions
            // with 0 and 2 joined, the result is 0, 1, 0.
            int &root = number[size_t(find(int(s)))];
            if (root < 0)
                root = count++;
            ofSession[s] = root;
        }
        return ofSession;
    }

private:
    std::vector<int> m_parent;
};

} // namespace

QList<SourcedBucket> ClaudeCodeLog::buckets(const QList<SourcedRecord> &records,
                                            const QTimeZone &zone)
{
    std::vector<RecordView> views;
    views.reserve(size_t(records.size()));
    // By reference: the views keep pointers into `records`, and a copy would leave them dangling.
    for (const SourcedRecord &pair : records)
        views.push_back({&pair.account, &pair.record});
    return bucketViews(views, zone);
}

QList<SourcedBucket> ClaudeCodeLog::bucketViews(const std::vector<RecordView> &records,
                                                const QTimeZone &zone)
{
    return bucketGroups(records, zone).buckets;
}

ClaudeCodeLog::BucketGroups ClaudeCodeLog::bucketGroups(const std::vector<RecordView> &records,
                                                        const QTimeZone &zone)
{
    const size_t count = records.size();
    std::vector<qint64> msecs(count);
    std::vector<int> sessionOf(count);
    std::vector<qint64> sessionStart;
    std::vector<const QString *> sessionName;
    Numbering sessions;
    SessionGroups groups;

    // Each session's start is its earliest response, duplicates included.
    for (size_t i = 0; i < count; ++i) {
        const UsageRecord &record = *records[i].record;
        msecs[i] = record.date.toMSecsSinceEpoch();
        const int session = sessions(record.sessionId);
        sessionOf[i] = session;
        // Numbers are dense and given in order of appearance, so a session is new exactly when its
        // number equals the size; the three per-session tables grow together here.
        if (size_t(session) == sessionStart.size()) {
            sessionStart.push_back(msecs[i]);
            sessionName.push_back(&record.sessionId);
            groups.add();
        } else {
            sessionStart[size_t(session)] = std::min(sessionStart[size_t(session)], msecs[i]);
        }
    }
    const auto sortsBefore = [&](int a, int b) {
        if (sessionStart[size_t(a)] != sessionStart[size_t(b)])
            return sessionStart[size_t(a)] < sessionStart[size_t(b)];
        // Equal starts are settled by session id, so the owner of a shared key does not depend on
        // the order of the records.
        return *sessionName[size_t(a)] < *sessionName[size_t(b)];
    };

    // One pair per response key: the one of the session that sorts first; within a session
    // the one with the most tokens, else the first met.
    std::vector<size_t> chosen;
    chosen.reserve(count);
    {
        // Keys view the records, which outlive it: no key copy to count and free.
        QHash<QStringView, size_t> slotOfKey; // slot number + 1; 0 = key not met yet
        slotOfKey.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            size_t &slot = slotOfKey[records[i].record->requestId];
            if (slot == 0) {
                chosen.push_back(i);
                slot = chosen.size();
                continue;
            }
            const size_t held = chosen[slot - 1];
            // Comparing with the held record is enough to join all sessions sharing a key, since
            // each earlier holder was joined when it was met or replaced.
            if (sessionOf[i] != sessionOf[held])
                groups.join(sessionOf[i], sessionOf[held]);
            // A session that started at 09:00 keeps its copy of 10 tokens against one of 500 from
            // a session started at 10:00; within one session the 500 would win. Equal counts keep
            // the held copy.
            if (sortsBefore(sessionOf[i], sessionOf[held])
                || (sessionOf[i] == sessionOf[held]
                    && records[i].record->totals.tokens() > records[held].record->totals.tokens()))
                chosen[slot - 1] = i;
        }
    }
    BucketGroups result;
    // Group numbers are final only now, after the last join. Records dropped as duplicates get a
    // group too.
    const std::vector<int> groupOfSession = groups.numbered(result.groups);
    result.groupOfRecord.resize(count);
    for (size_t i = 0; i < count; ++i)
        result.groupOfRecord[i] = groupOfSession[size_t(sessionOf[i])];
    // Date order keeps the gaps below from being negative and lets DayCutter reuse its day.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](size_t a, size_t b) { return msecs[a] < msecs[b]; });

    constexpr qint64 noResponse = std::numeric_limits<qint64>::min();
    std::vector<qint64> previousResponse(sessionStart.size(), noResponse);
    Numbering accounts, models;
    DayCutter days(zone);
    QHash<BucketKey, qsizetype> bucketOfKey;
    QList<SourcedBucket> buckets;
    std::vector<qint64> bucketFirst;
    std::vector<int> bucketGroup;

    for (const size_t i : chosen) {
        const QString &account = *records[i].account;
        const UsageRecord &record = *records[i].record;
        const qint64 at = msecs[i];
        qint64 &previous = previousResponse[size_t(sessionOf[i])];
        // Measured per session, not per bucket: if a session answers at 10:00 with one model and
        // at 10:02 with another, the 120 s go to the second model's bucket. A session's first
        // response has no gap.
        const double gap = previous == noResponse ? 0.0 : double(at - previous) / 1000.0;
        previous = at;

        const BucketKey key{accounts(account), sessionOf[i], days.dayStart(at),
                            models(record.model), record.subagent};
        qsizetype &stored = bucketOfKey[key]; // bucket position + 1; 0 = new bucket
        if (stored == 0) {
            SourcedBucket start;
            start.account = account;
            start.bucket.sessionId = record.sessionId;
            // The instant at which the day starts in `zone`, expressed in UTC: at UTC+2, a
            // response of 2025-06-01T23:00Z belongs to 2 June, so this is 2025-06-01T22:00Z.
            start.bucket.day = QDateTime::fromMSecsSinceEpoch(key.day, Qt::UTC);
            start.bucket.model = record.model;
            // Taken from the bucket's earliest response; later ones do not change it.
            start.bucket.cwd = record.cwd;
            start.bucket.first = record.date;
            start.bucket.last = record.date;
            start.bucket.subagent = record.subagent;
            buckets.append(std::move(start));
            bucketFirst.push_back(at);
            bucketGroup.push_back(result.groupOfRecord[i]);
            stored = buckets.size();
        }
        const qsizetype position = stored - 1;
        UsageBucket &bucket = buckets[position].bucket;
        if (at < bucketFirst[size_t(position)]) {
            bucketFirst[size_t(position)] = at;
            bucket.first = record.date;
        }
        if (at >= bucket.last.toMSecsSinceEpoch())
            bucket.last = record.date;
        bucket.totals += record.totals;
        if (gap <= maxActiveGapSeconds)
            bucket.active += gap;
        appendNew(bucket.files, record.files);
    }

    std::vector<qsizetype> order(size_t(buckets.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // Sorts positions, not buckets, so that bucketFirst and bucketGroup still match them.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (bucketFirst[size_t(a)] != bucketFirst[size_t(b)])
            return bucketFirst[size_t(a)] < bucketFirst[size_t(b)];
        return buckets[a].bucket.sessionId < buckets[b].bucket.sessionId;
    });
    result.buckets.reserve(buckets.size());
    result.groupOfBucket.reserve(order.size());
    for (const qsizetype i : order) {
        // Moves the bucket out, which must wait until the sort has finished reading session ids.
        result.buckets.append(std::move(buckets[i]));
        result.groupOfBucket.push_back(bucketGroup[size_t(i)]);
    }
    return result;
}
