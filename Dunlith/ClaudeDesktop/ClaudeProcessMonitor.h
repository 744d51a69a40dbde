#pragma once

#include "ClaudeDesktop/ClaudeInstance.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Notices Claude Desktop instances that start or end by looking at the process list at a
// fixed interval on its thread's timer (Linux has no notification of other programs'
// launches). Helper processes are not instances. The instances running when the monitor
// is created are its starting point, not launches.
class ClaudeProcessMonitor : public QObject
{
    Q_OBJECT

public:
    using Lister = std::function<QList<ClaudeInstance>()>;

    // `lister` gives the Claude Desktop instances that run now; by default every instance,
    // with or without a data folder.
    explicit ClaudeProcessMonitor(std::chrono::milliseconds interval, Lister lister = {},
                                  QObject *parent = nullptr);

    // Every running Claude Desktop instance: the account instances and the default ones.
    static QList<ClaudeInstance> allInstances();

    // Looks at once instead of waiting for the next tick.
    void poll();

signals:
    void launched(const ClaudeInstance &instance);
    void terminated(const ClaudeInstance &instance);
    // After the launched and terminated signals of one look, when there was any.
    void changed();
    // After every look.
    void polled();

private:
    Lister m_lister;
    QList<ClaudeInstance> m_known;
    QTimer m_timer;
};
