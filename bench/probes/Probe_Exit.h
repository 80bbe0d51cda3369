#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Prints the process's peak resident memory (kB, from /proc/self/status) and ends at once,
// without tearing anything down: the benchmark times the start, not the end.
[[noreturn]] inline void Probe_Exit()
{
    long peak_kb = 0;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak_kb = std::strtol(line + 6, nullptr, 10);
        std::fclose(status);
    }
    std::printf("%ld\n", peak_kb);
    std::fflush(stdout);
    std::_Exit(0);
}
