#include "create_project/signal_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace create_project {
namespace {

// What the handler removes and takes away: the record and the line handed to the one
// SignalCleanup alive. Lock-free atomics, so that the handler reads them safely.
std::atomic<const tool::InFlightFile*> handled{nullptr};
std::atomic<ProgressLine*> shownProgress{nullptr};

// Whether the processor raised the signal for an instruction of this process (a bad
// address, a division by zero, an illegal instruction), rather than a process or the
// system sending it: then the process's memory is suspect.
bool raisedByAFault(int signal, const siginfo_t* info) {
    const bool faultSignal =
        signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    // A sent signal's code is SI_USER, SI_QUEUE, SI_TKILL and the like, none above zero.
    return faultSignal && info != nullptr && info->si_code > 0;
}

// Removes the file in flight, then raises the signal again with its default action. The
// other ending signals are held while this runs (the action's mask), so two of them never
// interleave here. Everything called is async-signal-safe.
extern "C" void removeAndEnd(int signal, siginfo_t* info, void* /*context*/) {
    if (!raisedByAFault(signal, info)) {
        if (ProgressLine* progress = shownProgress.load()) {
            progress->eraseFromSignal();
        }
        if (const tool::InFlightFile* inFlight = handled.load()) {
            inFlight->removeNow();
        }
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

bool endsTheProcess(int signal) {
    switch (signal) {
        case SIGCHLD:
        case SIGURG:
        case SIGWINCH:
        case SIGSTOP:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
        case SIGCONT:
            return false;
        default:
            return signal > 0 && signal < NSIG;
    }
}

SignalCleanup::SignalCleanup(const tool::InFlightFile& inFlight, ProgressLine& progress) {
    handled.store(&inFlight);
    shownProgress.store(&progress);
    struct sigaction action {};
    action.sa_sigaction = removeAndEnd;
    action.sa_flags = SA_SIGINFO;
    ::sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (endsTheProcess(signal)) {
            ::sigaddset(&action.sa_mask, signal);  // refused for those the C library keeps
        }
    }
    // SIGKILL cannot be caught, and the C library refuses the signals it keeps for itself:
    // asking for their action fails, or setting it does.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!endsTheProcess(signal) || signal == SIGKILL) {
            continue;
        }
        const bool byDefault = ::sigaction(signal, nullptr, &before_[signal]) == 0 &&
                               (before_[signal].sa_flags & SA_SIGINFO) == 0 &&
                               before_[signal].sa_handler == SIG_DFL;
        if (byDefault) {
            installed_[signal] = ::sigaction(signal, &action, nullptr) == 0;
        }
    }
}

SignalCleanup::~SignalCleanup() {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (installed_[signal]) {
            ::sigaction(signal, &before_[signal], nullptr);
        }
    }
    handled.store(nullptr);
    shownProgress.store(nullptr);
}

}  // namespace create_project
