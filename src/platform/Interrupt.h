#pragma once

// Ctrl+C (and a request to end) while a command runs: on POSIX SIGINT and SIGTERM, on Windows
// the console's Ctrl+C, Ctrl+Break and close events. The function given is called from the
// signal handler or the console's handler thread, so it may only do what both allow (set a flag,
// signal a wake socket). One catcher at a time; the earlier handling comes back when it ends.
class Interrupt_Catcher
{
public:
    using Stop_Function = void (*)();

    explicit Interrupt_Catcher(Stop_Function stop);
    ~Interrupt_Catcher();
    Interrupt_Catcher(const Interrupt_Catcher &) = delete;
    Interrupt_Catcher &operator=(const Interrupt_Catcher &) = delete;
};
