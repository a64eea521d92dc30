#pragma once
// A run ended by a signal leaves no file it was writing and no progress line on the
// terminal: the line is taken away, the file in flight is removed, then the signal ends the
// process with its default action, so that the exit status still says which signal it was.
#include <signal.h>

#include <csignal>

#include "create_project/progress.hpp"
#include "tool/in_flight_file.hpp"

namespace create_project {

// Whether the default action of the signal ends the process, with or without a core file:
// every signal but those that by default are ignored (SIGCHLD, SIGURG, SIGWINCH), stop the
// process (SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU) or continue it (SIGCONT). The real-time
// signals end it.
bool endsTheProcess(int signal);

// Process-wide by nature: a signal is delivered to the process, and its handler is handed
// nothing but the signal's number, so the file it removes must be reachable from static
// storage. This is the one place of the command that holds such state. main makes one
// object for the whole run; everything else gets the record of the file in flight handed
// in. The record and the line must outlive the object.
class SignalCleanup {
  public:
    // Takes progress away and removes what inFlight records on each signal that ends the
    // process whose action is the default and that can be caught (all but SIGKILL, SIGSTOP
    // and the two the C library keeps for its threads), every other one of them held while
    // the handler runs; a signal the starting process ignores (as nohup does SIGHUP) stays
    // ignored. A fault of the process's own instruction (SIGSEGV, SIGBUS, SIGFPE, SIGILL
    // raised by the processor, not sent) ends it with nothing removed: its memory, the
    // recorded path among it, can no longer be trusted, and a path gone wrong would remove
    // another file.
    SignalCleanup(const tool::InFlightFile& inFlight, ProgressLine& progress);
    // The earlier actions back.
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

  private:
    struct sigaction before_[NSIG] = {};
    bool installed_[NSIG] = {};
};

}  // namespace create_project
