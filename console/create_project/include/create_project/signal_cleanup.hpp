#pragma once
// A run ended by a signal leaves no file it was writing and no progress line on the
// terminal: the line is taken away, the file in flight is removed, then the signal ends the
// process with its default action, so that the exit status still says which signal it was.
#include <csignal>
#include <iterator>

#include "create_project/progress.hpp"
#include "tool/in_flight_file.hpp"

namespace create_project {

// The catchable signals whose default action ends the process.
inline constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                         SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2};

// Process-wide by nature: a signal is delivered to the process, and its handler is handed
// nothing but the signal's number, so the file it removes must be reachable from static
// storage. This is the one place of the command that holds such state. main makes one
// object for the whole run; everything else gets the record of the file in flight handed
// in. The record and the line must outlive the object.
class SignalCleanup {
  public:
    // Takes progress away and removes what inFlight records on each of kEndingSignals whose
    // action is the default; a signal the starting process ignores (as nohup does SIGHUP)
    // stays ignored.
    SignalCleanup(const tool::InFlightFile& inFlight, ProgressLine& progress);
    // The earlier actions back.
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

  private:
    struct sigaction before_[std::size(kEndingSignals)] = {};
    bool installed_[std::size(kEndingSignals)] = {};
};

}  // namespace create_project
