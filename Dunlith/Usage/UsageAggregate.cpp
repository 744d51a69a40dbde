#include "Usage/UsageAggregate.h"

#include "Usage/ClaudeCodeLog.h"

#include <algorithm>
#include <cstdint>

namespace {

bool sameRecords(const QList<UsageRecord> &a, const QList<UsageRecord> &b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

} // namespace

// The very logs of the last update, in the same order: a refresh that found nothing new.
bool UsageAggregate::sameAsLast(const std::vector<Log> &logs) const
{
    if (logs.size() != m_last.size())
        return false;
    for (size_t i = 0; i < logs.size(); ++i) {
        const Log &last = m_last[i];
        if (!sameRecords(logs[i].records, last.records) || logs[i].path != last.path
            || logs[i].account != last.account)
            return false;
    }
    return true;
}

void UsageAggregate::clear()
{
    m_last.clear();
    m_logs.clear();
    m_sessionNumbers.clear();
    m_groupOfSession.clear();
    m_groupOfKey.reset();
    m_groups.clear();
    m_result.clear();
}

int UsageAggregate::sessionNumber(const QString &sessionId)
{
    const auto found = m_sessionNumbers.constFind(sessionId);
    if (found != m_sessionNumbers.cend())
        return *found;
    const int number = int(m_groupOfSession.size());
    m_sessionNumbers.insert(sessionId, number);
    m_groupOfSession.push_back(-1);
    return number;
}

std::vector<int> UsageAggregate::sessionsOf(const QList<UsageRecord> &records)
{
    std::vector<int> sessions;
    const QString *last = nullptr;
    for (const UsageRecord &record : records) {
        if (last && (record.sessionId.constData() == last->constData() || record.sessionId == *last))
            continue;
        last = &record.sessionId;
        const int session = sessionNumber(record.sessionId);
        if (std::find(sessions.begin(), sessions.end(), session) == sessions.end())
            sessions.push_back(session);
    }
    return sessions;
}

QList<SourcedBucket> UsageAggregate::update(const std::vector<Log> &logs, const QTimeZone &zone)
{
    if (!m_valid || zone != m_zone) {
        clear();
        m_zone = zone;
        m_valid = true;
    }
    m_rebucketedLogs = 0;
    if (sameAsLast(logs))
        return m_result;

    // Which logs are new, changed or gone; the sessions they held or hold are touched.
    std::vector<char> touched(m_groupOfSession.size(), 0);
    const auto touch = [&](const std::vector<int> &sessions) {
        for (const int session : sessions) {
            if (size_t(session) >= touched.size())
                touched.resize(size_t(session) + 1, 0);
            touched[size_t(session)] = 1;
        }
    };
    QSet<LogKey> present;
    present.reserve(qsizetype(logs.size()));
    std::vector<size_t> changed;
    qsizetype lastOrder = -1;
    bool orderKept = true;
    for (size_t i = 0; i < logs.size(); ++i) {
        const LogKey key{logs[i].account, logs[i].path};
        if (present.contains(key)) {
            // The same log twice under one label. Its second copy adds nothing to buckets made
            // afresh; what is kept from earlier updates is dropped and everything made afresh.
            if (m_logs.isEmpty())
                continue;
            orderKept = false;
            break;
        }
        present.insert(key);
        const auto state = m_logs.constFind(key);
        if (state == m_logs.cend()) {
            changed.push_back(i);
        } else if (!sameRecords(state->records, logs[i].records)) {
            touch(state->sessions);
            changed.push_back(i);
        } else {
            orderKept = orderKept && state->order > lastOrder;
            lastOrder = state->order;
        }
    }
    if (!orderKept) {
        clear();
        return update(logs, zone);
    }
    QList<LogKey> gone;
    for (auto state = m_logs.cbegin(); state != m_logs.cend(); ++state) {
        if (!present.contains(state.key())) {
            gone.append(state.key());
            touch(state->sessions);
        }
    }
    if (changed.empty() && gone.isEmpty()) {
        m_last = logs;
        return m_result;
    }

    // The groups to bucket again: those of every session touched, and those that a response
    // key of a new or changed log joins.
    std::vector<std::vector<int>> sessionsOfChanged;
    sessionsOfChanged.reserve(changed.size());
    for (const size_t i : changed) {
        sessionsOfChanged.push_back(sessionsOf(logs[i].records));
        touch(sessionsOfChanged.back());
    }
    QSet<int> region;
    for (size_t s = 0; s < touched.size(); ++s) {
        if (touched[s] && m_groupOfSession[s] >= 0)
            region.insert(m_groupOfSession[s]);
    }
    if (!m_groups.isEmpty()) {
        const QHash<QString, int> &groupOfKey = keyIndex();
        for (const size_t i : changed) {
            for (const UsageRecord &record : logs[i].records) {
                const auto group = groupOfKey.constFind(record.requestId);
                if (group != groupOfKey.cend())
                    region.insert(*group);
            }
        }
    }
    std::vector<char> regionSessions = touched;
    regionSessions.resize(m_groupOfSession.size(), 0);
    QSet<LogKey> regionLogs;
    for (const int id : std::as_const(region)) {
        const Group &group = m_groups[id];
        for (const int session : group.sessions)
            regionSessions[size_t(session)] = 1;
        for (const LogKey &key : group.logs)
            regionLogs.insert(key);
    }

    // Forget what the old records of the region said, then take the new logs in.
    for (const LogKey &key : std::as_const(regionLogs)) {
        const auto state = m_logs.constFind(key);
        if (state == m_logs.cend())
            continue;
        for (const UsageRecord &record : state->records) {
            const auto session = m_sessionNumbers.constFind(record.sessionId);
            if (m_groupOfKey && regionSessions[size_t(*session)])
                m_groupOfKey->remove(record.requestId);
        }
    }
    for (const int id : std::as_const(region)) {
        for (const int session : m_groups[id].sessions)
            m_groupOfSession[size_t(session)] = -1;
        m_groups.remove(id);
    }
    for (const LogKey &key : std::as_const(gone)) {
        m_logs.remove(key);
        regionLogs.remove(key);
    }
    for (size_t c = 0; c < changed.size(); ++c) {
        const Log &log = logs[changed[c]];
        const LogKey key{log.account, log.path};
        LogState &state = m_logs[key];
        state.records = log.records;
        state.sessions = std::move(sessionsOfChanged[c]);
        regionLogs.insert(key);
    }
    for (size_t i = 0; i < logs.size(); ++i)
        m_logs[LogKey{logs[i].account, logs[i].path}].order = qsizetype(i);

    regroup(logs, regionLogs, regionSessions);
    m_result = merged();
    m_last = logs;
    return m_result;
}

// The group of every response key. A first load, which buckets everything, does not need it:
// it is made when a later update first asks which groups a changed log's keys join.
const QHash<QString, int> &UsageAggregate::keyIndex()
{
    if (m_groupOfKey)
        return *m_groupOfKey;
    m_groupOfKey.emplace();
    for (const LogState &state : std::as_const(m_logs)) {
        const QString *lastId = nullptr;
        int group = -1;
        for (const UsageRecord &record : state.records) {
            if (!lastId || (record.sessionId.constData() != lastId->constData() && record.sessionId != *lastId)) {
                lastId = &record.sessionId;
                group = m_groupOfSession[size_t(m_sessionNumbers.value(record.sessionId))];
            }
            m_groupOfKey->insert(record.requestId, group);
        }
    }
    return *m_groupOfKey;
}

// Buckets the region's records again, in the logs' order, and keeps each independent group
// of sessions found among them.
void UsageAggregate::regroup(const std::vector<Log> &logs, const QSet<LogKey> &regionLogs,
                             const std::vector<char> &regionSessions)
{
    std::vector<ClaudeCodeLog::RecordView> views;
    std::vector<int> sessionOfView;
    std::vector<size_t> logOfView;
    for (size_t i = 0; i < logs.size(); ++i) {
        if (!regionLogs.contains(LogKey{logs[i].account, logs[i].path}))
            continue;
        ++m_rebucketedLogs;
        const QString *lastId = nullptr;
        int session = -1;
        for (const UsageRecord &record : logs[i].records) {
            // A log's records mostly share one session: most need no lookup.
            if (!lastId || (record.sessionId.constData() != lastId->constData() && record.sessionId != *lastId)) {
                lastId = &record.sessionId;
                session = m_sessionNumbers.value(record.sessionId);
            }
            if (!regionSessions[size_t(session)])
                continue; // another group's session, kept in the same log
            views.push_back({&logs[i].account, &record});
            sessionOfView.push_back(session);
            logOfView.push_back(i);
        }
    }

    ClaudeCodeLog::BucketGroups found = ClaudeCodeLog::bucketGroups(views, m_zone);
    std::vector<Group> made(size_t(found.groups));
    if (m_groupOfKey)
        m_groupOfKey->reserve(m_groupOfKey->size() + qsizetype(views.size()));
    const int firstId = m_nextGroup;
    m_nextGroup += found.groups;
    // The views run in the logs' order: a group meets each of its logs in one stretch.
    std::vector<size_t> lastLogOfGroup(size_t(found.groups), SIZE_MAX);
    for (size_t v = 0; v < views.size(); ++v) {
        const int g = found.groupOfRecord[v];
        Group &group = made[size_t(g)];
        int &groupOfSession = m_groupOfSession[size_t(sessionOfView[v])];
        if (groupOfSession != firstId + g) {
            groupOfSession = firstId + g;
            group.sessions.push_back(sessionOfView[v]);
        }
        if (logOfView[v] != lastLogOfGroup[size_t(g)]) {
            lastLogOfGroup[size_t(g)] = logOfView[v];
            const Log &log = logs[logOfView[v]];
            group.logs.push_back(LogKey{log.account, log.path});
        }
        if (m_groupOfKey)
            m_groupOfKey->insert(views[v].record->requestId, firstId + g);
    }
    for (qsizetype b = 0; b < found.buckets.size(); ++b)
        made[size_t(found.groupOfBucket[size_t(b)])].buckets.append(std::move(found.buckets[b]));
    for (int g = 0; g < found.groups; ++g)
        m_groups.insert(firstId + g, std::move(made[size_t(g)]));
}

// Every group's buckets in one list, earliest first and then by session; a session lies in
// one group, so the groups' own orders decide every other tie as a single bucketing would.
QList<SourcedBucket> UsageAggregate::merged() const
{
    struct Entry
    {
        qint64 first;
        const SourcedBucket *bucket;
    };
    std::vector<Entry> entries;
    for (const Group &group : m_groups) {
        for (const SourcedBucket &bucket : group.buckets)
            entries.push_back({bucket.bucket.first.toMSecsSinceEpoch(), &bucket});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.bucket->bucket.sessionId < b.bucket->bucket.sessionId;
    });
    QList<SourcedBucket> result;
    result.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries)
        result.append(*entry.bucket);
    return result;
}
