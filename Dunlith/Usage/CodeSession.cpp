/*
 * Folds usage buckets into sessions in one pass: a hash maps account and session id to a place in
 * the list, and each bucket widens the time span and adds to the sums of its session before the
 * list is sorted.
 */
#include "Usage/CodeSession.h"

#include <QHash>

#include <algorithm>

QList<CodeSession> CodeSession::group(const QList<SourcedBucket> &buckets)
{
    QList<CodeSession> sessions;
    QHash<QString, qsizetype> positionOf; // position + 1; 0 = not started yet
    for (const SourcedBucket &sourced : buckets) {
        const UsageBucket &bucket = sourced.bucket;
        // A new key gets 0 here; the first session then stores 1 and is read back at index 0.
        qsizetype &stored = positionOf[sourced.account + QLatin1Char('|') + bucket.sessionId];
        if (stored == 0) {
            CodeSession session;
            session.sessionId = bucket.sessionId;
            session.account = sourced.account;
            session.cwd = bucket.cwd;
            session.start = bucket.first;
            session.end = bucket.last;
            sessions.append(std::move(session));
            stored = sessions.size();
        }
        CodeSession &session = sessions[stored - 1];
        // The working folder is the one of the earliest main traffic; subagents may run
        // elsewhere. Any folder beats none.
        if (!bucket.cwd.isEmpty()
            && (session.cwd.isEmpty() || (!bucket.subagent && bucket.first < session.start)))
            session.cwd = bucket.cwd;
        // The start moves only after the folder was chosen, since that test compares with the
        // start from before this bucket.
        if (bucket.first < session.start)
            session.start = bucket.first;
        if (bucket.last >= session.end)
            session.end = bucket.last;
        if (!session.models.contains(bucket.model))
            session.models.append(bucket.model);
        session.totals += bucket.totals;
        if (bucket.subagent)
            session.subagentRequests += bucket.totals.requests;
        session.active += bucket.active;
        for (const QString &path : bucket.files) {
            if (!session.files.contains(path))
                session.files.append(path);
        }
    }
    // Sessions with equal ends stay in order of first appearance; the positions in the hash no
    // longer hold from here on.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const CodeSession &a, const CodeSession &b) { return a.end > b.end; });
    return sessions;
}
