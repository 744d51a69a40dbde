#pragma once

#include <QtGlobal>

#include <mutex>

#include <sys/types.h>

// The process group of a child started in a group of its own (the group's number is the
// child's process id), through which the child and everything it started are signalled.
// The number is the group's only while its child waits to be reaped or a process of the group
// is left: once the group has emptied, the kernel may give the number to an unrelated process
// that starts a group of its own. So only the run that owns the group signals it, through this
// handle, and the run lets it go as it reaps the child: no signal reaches the number after
// that. Thread-safe: the application's quit signals the groups of runs on other threads.
class ProcessGroup
{
public:
    // The group of the child `leader`, just started; held until released.
    explicit ProcessGroup(qint64 leader);
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup &) = delete;
    ProcessGroup &operator=(const ProcessGroup &) = delete;

    // Sends `signal` to every process of the group while it is held. False once let go.
    bool signal(int signal);
    // The child has been reaped: the group is let go.
    void release();
    // The child has just been reaped, in this same turn: `signal` goes once more to what it
    // left in its group (which keeps the number while any of it is left; nothing else can
    // have taken the number in the moments since the reaping, as the kernel gives numbers out
    // in turn), and the group is let go.
    void releaseAfterSignalling(int signal);

private:
    std::mutex m_mutex;
    // 0 once let go; never less, which would signal this process's own group or every process.
    pid_t m_group;
};
