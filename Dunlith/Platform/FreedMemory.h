#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// The C library's heaps keep the pages of large passing allocations after they are freed
// (one picture of the graph after another, a whole graph written as JSON and sent on), still
// counted as the program's memory. This gives them back to the system once such a burst has
// stopped.
class FreedMemory : public QObject
{
    Q_OBJECT

public:
    explicit FreedMemory(std::chrono::milliseconds quiet, QObject *parent = nullptr);

    // A large passing allocation was made: the free pages go back once none has come for the
    // quiet time.
    void burst();
    // Gives the free pages of every heap back now; nothing where the C library cannot. Takes
    // a few milliseconds.
    static void giveBack();

private:
    QTimer m_quiet;
};
