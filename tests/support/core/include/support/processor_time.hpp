#pragma once
// Time bounds of the unit tests, in processor time: CTest runs many tests side by side on
// a shared machine, where a bound on the wall clock fails for a test that merely waited
// for a processor. The fault tests bound their child processes the same way (wait4).
#include <time.h>

#include <chrono>

namespace support {

// The processor time this thread has used so far, user and system.
inline std::chrono::microseconds threadProcessorTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace support
