#include "tool/in_flight_file.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tool {

void InFlightFile::Record(const std::string& path) noexcept {
    if (path.size() >= sizeof path_) {
        return;
    }
    std::memcpy(path_, path.c_str(), path.size() + 1);
    // The path is whole before the handler may read it.
    std::atomic_signal_fence(std::memory_order_release);
    recorded_ = 1;
}

void InFlightFile::RemoveNow() const noexcept {
    if (recorded_ != 0) {
        std::atomic_signal_fence(std::memory_order_acquire);
        ::unlink(path_);
    }
}

SignalsHeld::SignalsHeld(bool hold) noexcept {
    if (!hold) {
        return;
    }
    sigset_t all;
    ::sigfillset(&all);
    held_ = ::pthread_sigmask(SIG_BLOCK, &all, &before_) == 0;
}

// The error number of the call made while the signals were held stays as it was.
SignalsHeld::~SignalsHeld() {
    if (held_) {
        const int error = errno;
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        errno = error;
    }
}

}  // namespace tool
