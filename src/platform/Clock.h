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
    // True for a clock that runs on its own (the system's): a wait may then use the system's own
    // timed waits. A test clock moves only when it is asked to sleep.
    virtual bool Runs_On_Its_Own() const { return false; }
};

class System_Clock final : public Clock
{
public:
    qint64 Now_Ms() override;
    void Sleep_Ms(int ms) override;
    bool Runs_On_Its_Own() const override { return true; }
};

// The clock of the running program.
Clock &Default_Clock();
