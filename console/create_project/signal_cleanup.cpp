#include "create_project/signal_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace create_project {
namespace {

// What the handler removes and takes away: the record and the line handed to the one
// SignalCleanup alive. Lock-free atomics, so that the handler reads them safely.
std::atomic<const tool::InFlightFile*> handled{nullptr};
std::atomic<ProgressLine*> shownProgress{nullptr};

// Removes the file in flight, then raises the signal again with its default action. The
// other ending signals are held while this runs (the action's mask), so two of them never
// interleave here. Everything called is async-signal-safe.
extern "C" void removeAndEnd(int signal) {
    if (ProgressLine* progress = shownProgress.load()) {
        progress->eraseFromSignal();
    }
    if (const tool::InFlightFile* inFlight = handled.load()) {
        inFlight->RemoveNow();
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // not reached: the default action of each of them ends the process
}

}  // namespace

SignalCleanup::SignalCleanup(const tool::InFlightFile& inFlight, ProgressLine& progress) {
    handled.store(&inFlight);
    shownProgress.store(&progress);
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) {
        ::sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        const bool byDefault = ::sigaction(kEndingSignals[i], nullptr, &before_[i]) == 0 &&
                               (before_[i].sa_flags & SA_SIGINFO) == 0 &&
                               before_[i].sa_handler == SIG_DFL;
        if (!byDefault) {
            continue;
        }
        installed_[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
}

SignalCleanup::~SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (installed_[i]) {
            ::sigaction(kEndingSignals[i], &before_[i], nullptr);
        }
    }
    handled.store(nullptr);
    shownProgress.store(nullptr);
}

}  // namespace create_project
