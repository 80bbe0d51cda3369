/*
 * Routes interrupt requests of the system to one plain function while a catcher lives. The
 * constructor stores the function and then installs the handler; both handlers go through
 * Call_Stop, which reads the shared atomic pointer. The destructor goes the opposite way, handlers
 * first, so an event arriving in between finds either the function or null.
 */
#include "platform/Interrupt.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace {

std::atomic<Interrupt_Catcher::Stop_Function> stop_function{nullptr};

void Call_Stop()
{
    // Loaded once into a local, so the pointer tested is the pointer called even if the destructor
    // clears it meanwhile.
    if (const Interrupt_Catcher::Stop_Function stop = stop_function.load())
        stop();
}

#ifdef _WIN32

BOOL WINAPI On_Console_Event(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        Call_Stop();
        return TRUE;
    default:
        return FALSE;
    }
}

#else

struct sigaction old_int
{
}, old_term{};

extern "C" void On_Signal(int)
{
    Call_Stop();
}

#endif

} // namespace

Interrupt_Catcher::Interrupt_Catcher(Stop_Function stop)
{
    stop_function.store(stop);
#ifdef _WIN32
    SetConsoleCtrlHandler(On_Console_Event, TRUE);
#else
    struct sigaction caught
    {
    };
    caught.sa_handler = On_Signal;
    sigemptyset(&caught.sa_mask);
    sigaction(SIGINT, &caught, &old_int);
    sigaction(SIGTERM, &caught, &old_term);
#endif
}

Interrupt_Catcher::~Interrupt_Catcher()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(On_Console_Event, FALSE);
#else
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
#endif
    stop_function.store(nullptr);
}
