/*
 * Pages through one memory's versions off the calling thread. read() drops what is held and asks
 * for the first page, readMore() asks for the next, and both go through readPage(), whose result
 * take() puts into the list. Each request raises a running number, so a late result of an earlier
 * request is recognised and dropped.
 */
#include "MemoryExplorer/MemoryHistory.h"

#include "Base/KelvoError.h"
#include "Base/TextExcerpt.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/AssignIfChanged.h"
#include "Platform/QueuedResult.h"

MemoryHistory::MemoryHistory(KelvoHub &hub, QObject *parent) : QObject(parent), m_hub(hub) {}

void MemoryHistory::read(const std::optional<QString> &nodeId)
{
    m_nodeId = nodeId;
    m_count = 0;
    m_entries.clear();
    ++m_reads;
    // A read still under way will be dropped by its number before it reaches its own
    // setReading(false), so the flag has to be cleared here.
    setReading(false);
    if (m_nodeId && m_hub.reader())
        readPage(std::nullopt, firstPageSize);
    // Views learn of the emptied list at once; take() emits reset() again when the first page is
    // in.
    emit reset();
}

void MemoryHistory::readMore()
{
    // readPage() dereferences both m_nodeId and the reader, and last() needs a non-empty list.
    if (m_reading || !m_nodeId || m_entries.isEmpty() || remaining() == 0 || !m_hub.reader())
        return;
    readPage(m_entries.last().id, nextPageSize);
}

void MemoryHistory::readPage(std::optional<qint64> before, qsizetype size)
{
    const bool first = !before;
    const quint64 number = ++m_reads;
    setReading(true);
    // One character more than a row shows, so that a cut text still ends in "…".
    const KelvoStore::VersionPage page {.before = before, .limit = size, .excerptLength = twoLinesLength + 1};
    const QFuture<Page> reading = m_hub.reader()->read([id = *m_nodeId, page, first](const KelvoStore &store) {
        try {
            return Page {first ? store.versionCount(id) : 0, store.versionExcerpts(id, page)};
        } catch (const KelvoError &) {
            return Page {};
        }
    });
    whenFinished(this, reading, [this, number, first](QFuture<Page> done) {
        // Another memory, or this one read again, has been asked for since.
        if (number != m_reads)
            return;
        setReading(false);
        try {
            take(done.result(), first);
        } catch (const std::exception &) {
            take(Page {}, first);
        }
    });
}

void MemoryHistory::take(const Page &page, bool first)
{
    if (first) {
        m_count = page.count;
        m_entries = page.entries;
        emit reset();
        return;
    }
    // With 40 versions the pages bring 5, 25 and 10 entries; the last is shorter than 25, so the
    // count is set to the 40 held.
    const qsizetype start = m_entries.size();
    m_entries.append(page.entries);
    // Versions deleted meanwhile (with their memory): the count says no more than is there.
    if (page.entries.size() < nextPageSize)
        m_count = m_entries.size();
    emit appended(start);
}

void MemoryHistory::setReading(bool reading)
{
    if (assignIfChanged(m_reading, reading))
        emit readingChanged();
}
