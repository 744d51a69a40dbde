/*
 * Signals a child's process group under a mutex, so that a release on one thread can't slip
 * between another's test of the number and its kill().
 */
#include "Platform/ProcessGroup.h"

#include <csignal>

ProcessGroup::ProcessGroup(qint64 leader)
    : m_group(leader > 0 ? pid_t(leader) : 0)
{
}

ProcessGroup::~ProcessGroup()
{
    release();
}

bool ProcessGroup::signal(int signal)
{
    const std::lock_guard lock(m_mutex);
    if (m_group <= 0)
        return false;
    ::kill(-m_group, signal);
    // True says only that the group was still held: the result of kill() is not looked at.
    return true;
}

void ProcessGroup::release()
{
    const std::lock_guard lock(m_mutex);
    m_group = 0;
}

void ProcessGroup::releaseAfterSignalling(int signal)
{
    const std::lock_guard lock(m_mutex);
    if (m_group > 0)
        ::kill(-m_group, signal);
    m_group = 0;
}
