#pragma once

#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

// How a reading reaches the page that asked for it.
enum class Reading {
    // The one kept from an earlier visit, handed over at once: perhaps out of date.
    kept,
    // Read just now.
    read,
    // Looked at just now: the memory has not changed since the reading last handed over.
    unchanged,
};

// What the pages last read of the memory, one reading per kind of content, kept for the whole
// run: a page made anew at each visit shows at once what it showed last time, and the memory is
// read again, off the window's thread through the hub's reader, only when another connection
// (the application's own, kelvo-mcp's, a restore's) has committed since that reading. Main
// thread only.
class KeptReadings : public QObject
{
    Q_OBJECT

public:
    template <typename Content>
    struct Request
    {
        // Runs on the reader's thread, holding copies of what it uses; a failure it does not
        // handle itself leaves the kept reading as it is.
        std::function<Content(const KelvoStore &)> read;
        // Tells readings of one kind apart (a project's id): a reading kept for another key is
        // neither handed over nor taken as current.
        QString key {};
        // What to show when the reader cannot read the memory at all (its connection did not
        // open), from the reason; without it, nothing is shown then.
        std::function<Content(const QString &reason)> unreadable {};
    };
    template <typename Content>
    using Show = std::function<void(const Content &, Reading)>;

    using QObject::QObject;

    // The reader of the memory as it is now; null while the memory is not open. Readings kept
    // so far are read again at their next request.
    void setReader(StoreReader *reader);
    // The whole memory was replaced: each reading is read again at its next request.
    void forgetVersions();

    // Hands `show` the kept reading of the content's kind and the request's key at once, when
    // there is one; then, once the reader has looked, the content as read now when the memory
    // changed since that reading (or none was kept), else the kept one as `unchanged`. `show`
    // runs on the main thread, never inside this call for a fresh reading, and not at all once
    // `receiver` is gone; the reading is kept either way. Without a reader only the kept
    // reading is handed over.
    template <typename Content>
    void read(QObject *receiver, Request<Content> request, Show<Content> show)
    {
        Kept<Content> &kept = keptOf<Content>();
        const bool sameKey = kept.content && kept.key == request.key;
        if (sameKey)
            show(*kept.content, Reading::kept);
        look(receiver, std::move(request), std::move(show), sameKey ? kept.version : std::nullopt);
    }

private:
    struct KeptBase
    {
        virtual ~KeptBase() = default;
        QString key {};
        // The reader's mark of the memory when the content was read; none once forgotten.
        std::optional<qint64> version {};
    };
    template <typename Content>
    struct Kept : KeptBase
    {
        std::optional<Content> content {};
    };
    template <typename Content>
    struct Looked
    {
        qint64 version = 0;
        // None when the memory had not changed.
        std::optional<Content> content {};
    };

    template <typename Content>
    Kept<Content> &keptOf()
    {
        std::unique_ptr<KeptBase> &slot = m_kept[std::type_index(typeid(Content))];
        if (!slot)
            slot = std::make_unique<Kept<Content>>();
        return static_cast<Kept<Content> &>(*slot);
    }

    template <typename Content>
    void look(QObject *receiver, Request<Content> request, Show<Content> show, std::optional<qint64> seen)
    {
        if (!m_reader)
            return;
        auto looking = m_reader->read([seen, read = request.read](const KelvoStore &store) {
            Looked<Content> looked {store.dataVersion()};
            if (looked.version != seen)
                looked.content = read(store);
            return looked;
        });
        whenFinished(this, looking,
                     [this, receiver = QPointer<QObject>(receiver), request = std::move(request), show = std::move(show),
                      generation = m_generation](QFuture<Looked<Content>> done) mutable {
                         Looked<Content> looked;
                         try {
                             looked = done.result();
                         } catch (const std::exception &error) {
                             warn(error);
                             if (receiver && request.unreadable)
                                 show(request.unreadable(errorText(error)), Reading::read);
                             return;
                         }
                         Kept<Content> &kept = keptOf<Content>();
                         if (looked.content) {
                             kept.content = std::move(looked.content);
                             kept.key = request.key;
                             kept.version = generation == m_generation ? std::optional(looked.version) : std::nullopt;
                             if (receiver)
                                 show(*kept.content, Reading::read);
                             return;
                         }
                         if (!receiver)
                             return;
                         // Another key's reading landed meanwhile: this one is read after all.
                         if (!kept.content || kept.key != request.key) {
                             look(receiver, std::move(request), std::move(show), std::nullopt);
                             return;
                         }
                         show(*kept.content, Reading::unchanged);
                     });
    }

    static void warn(const std::exception &error);

    StoreReader *m_reader = nullptr;
    // Counts the readers and replacements of the memory: a mark of an earlier one means nothing.
    quint64 m_generation = 0;
    std::unordered_map<std::type_index, std::unique_ptr<KeptBase>> m_kept;
};
