/*
 * Each burst() restarts a single-shot timer, so giveBack() runs only after a pause as long as the
 * quiet time.
 */
#include "Platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

FreedMemory::FreedMemory(std::chrono::milliseconds quiet, QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, &FreedMemory::giveBack);
}

void FreedMemory::burst()
{
    m_quiet.start();
}

void FreedMemory::giveBack()
{
#if defined(__GLIBC__)
    // 0 asks for no spare room at the top of the heap.
    malloc_trim(0);
#endif
}
