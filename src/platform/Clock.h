#pragma once

#include <QtGlobal>

// Milliseconds and pauses, replaceable so that a 5000 ms or 150000 ms limit is tested without
// waiting for it.
class Clock
{
public:
    virtual ~Clock() = default;
    // A monotonic tick in milliseconds.
    virtual qint64 Now_Ms() = 0;
    // Sleeps without processing window messages.
    virtual void Sleep_Ms(int ms) = 0;
};

class System_Clock final : public Clock
{
public:
    qint64 Now_Ms() override;
    void Sleep_Ms(int ms) override;
};

// The clock of the running program.
Clock &Default_Clock();
