#pragma once

#include "KelvoCore/KelvoStore.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <type_traits>

// Copies of the whole memory database (backups, the safety copy before a restore, the
// restore itself) made away from the window's thread: one at a time, in the order asked,
// each on a connection of its own to the database file, opened for the copy and closed after
// it, so that no connection is ever shared between threads. Says which copy is under way, so
// that the window can show it. Main thread only; the copies run on its one worker thread.
class StoreCopier : public QObject
{
    Q_OBJECT

public:
    enum class Kind { backup, restore };

    explicit StoreCopier(QString databasePath, QObject *parent = nullptr);
    // Waits for the copies asked for: a backup folder or a restore is never left half made.
    ~StoreCopier() override;

    // Runs `copy` with a store of its own, after the copies asked for before it. `copy` holds
    // copies of what it uses. A store that cannot be opened fails the future with its
    // KelvoStoreError, and `copy` does not run.
    template <typename Copy>
    auto run(Kind kind, Copy copy) -> QFuture<std::invoke_result_t<Copy &, KelvoStore &>>
    {
        auto future = QtConcurrent::run(&m_worker, [path = m_path, copy = std::move(copy)]() mutable {
            KelvoStore store(path);
            return copy(store);
        });
        track(kind, QFuture<void>(future));
        return future;
    }

    // The copy under way, or the next one; none when no copy is asked for.
    std::optional<Kind> current() const;

signals:
    void currentChanged();

private:
    void track(Kind kind, const QFuture<void> &copy);

    const QString m_path;
    // In the order asked; the first is under way.
    QList<Kind> m_asked;
    QThreadPool m_worker;
};
