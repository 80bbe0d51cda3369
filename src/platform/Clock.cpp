/*
 * Provides the program's real clock; its ticks count from the first Now_Ms call, so only the
 * difference between two readings means anything.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QThread>

qint64 System_Clock::Now_Ms()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void System_Clock::Sleep_Ms(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

Clock &Default_Clock()
{
    static System_Clock clock;
    return clock;
}
