#pragma once

#include "KelvoCore/KelvoVersionExcerpt.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class KelvoHub;

// A stored memory's earlier versions as its history shows them: how many there are and the
// newest few, then older ones a page at a time when asked for; each with the beginning of its
// title and body only, read through the hub's reader away from the window's thread. An AI
// client may keep a thousand versions of one memory, each as long as the memory: the whole
// versions are read only to restore one. A history that cannot be read is empty.
class MemoryHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype firstPageSize = 5;
    static constexpr qsizetype nextPageSize = 25;

    explicit MemoryHistory(KelvoHub &hub, QObject *parent = nullptr);

    // Reads the history of this memory anew; none for no memory (an empty history).
    void read(const std::optional<QString> &nodeId);
    // Reads the next page of older versions, unless one is being read or none is left.
    void readMore();

    // How many earlier versions the memory has, all of them.
    qsizetype count() const { return m_count; }
    // The versions read so far, newest first.
    const QList<KelvoVersionExcerpt> &entries() const { return m_entries; }
    // The versions not read yet.
    qsizetype remaining() const { return qMax<qsizetype>(0, m_count - m_entries.size()); }
    bool isReading() const { return m_reading; }

signals:
    // Another history, or the same one read again: every entry may have changed.
    void reset();
    // Older entries were added, from `first` on.
    void appended(qsizetype first);
    void readingChanged();

private:
    struct Page
    {
        qsizetype count = 0;
        QList<KelvoVersionExcerpt> entries {};
    };
    void readPage(std::optional<qint64> before, qsizetype size);
    void take(const Page &page, bool first);
    void setReading(bool reading);

    KelvoHub &m_hub;
    std::optional<QString> m_nodeId;
    qsizetype m_count = 0;
    QList<KelvoVersionExcerpt> m_entries;
    bool m_reading = false;
    // Counts the reads: only the latest one is taken.
    quint64 m_reads = 0;
};
