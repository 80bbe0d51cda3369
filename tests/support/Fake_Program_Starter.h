#pragma once

#include "Fake_Clock.h"
#include "platform/Process.h"

#include <QString>

#include <functional>
#include <vector>

// A program start that starts nothing: it records what it was asked to run and answers with
// the outcome it was given, after moving the fake clock by the time the program takes.
class Fake_Program_Starter final : public Program_Starter
{
public:
    struct Call
    {
        QString program;
        QString parameter;
        bool hidden;
        qint64 wait_limit_ms;
    };

    Program_Run Run(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                    qint64 wait_limit_ms) override
    {
        calls.push_back({NomeSW, Parameter, tipo, wait_limit_ms});
        // The wait polls through the clock it was handed, as the real one does.
        for (qint64 waited = 0; waited < runs_ms && waited < wait_limit_ms; waited += 10)
            clock.Sleep_Ms(10);
        if (during_run)
            during_run();
        return outcome;
    }

    Program_Run outcome{Start_Outcome::Ended, 0};
    qint64 runs_ms = 0;
    std::function<void()> during_run;
    std::vector<Call> calls;
};
