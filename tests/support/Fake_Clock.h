#pragma once

#include "platform/Clock.h"

#include <functional>

// A clock whose time moves only when the code under test sleeps (or when the test moves it).
class Fake_Clock final : public Clock
{
public:
    qint64 Now_Ms() override { return now; }
    void Sleep_Ms(int ms) override
    {
        now += ms;
        if (on_sleep)
            on_sleep(ms);
    }
    void Advance(qint64 ms) { now += ms; }

    qint64 now = 0;
    std::function<void(int)> on_sleep;
};
