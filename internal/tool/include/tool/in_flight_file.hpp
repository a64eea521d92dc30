#pragma once
// The one file a write has made and not finished yet (a temporary file before its move, or
// a new file being written where links are refused), kept where a signal handler can find
// it: its path in a fixed buffer, which the handler reads without allocating or locking. A
// write records the file with every signal held back from its creation on, and forgets it
// once the file is gone or in place, so that a handler never sees a half-copied path and no
// file it should remove is ever made unrecorded.
#include <signal.h>

#include <climits>
#include <csignal>
#include <string>

namespace tool {

class InFlightFile {
  public:
    InFlightFile() = default;
    InFlightFile(const InFlightFile&) = delete;
    InFlightFile& operator=(const InFlightFile&) = delete;

    // Records path as the file in flight. Called with signals held (SignalsHeld), right
    // after the file was made. A path too long for the buffer cannot have been made: the
    // system refuses such a path (ENAMETOOLONG).
    void Record(const std::string& path) noexcept;
    // Nothing is in flight any more.
    void Forget() noexcept { recorded_ = 0; }

    // Removes the file in flight, if there is one. Async-signal-safe: for a signal handler,
    // which runs while the path is never half-written.
    void RemoveNow() const noexcept;

  private:
    char path_[PATH_MAX] = {};
    volatile std::sig_atomic_t recorded_ = 0;
};

// Every signal held back (blocked) while the object lives, when hold is true; those that
// arrive meanwhile are delivered once it goes. For the moments in which a file is made and
// recorded, or moved into place and forgotten, which no handler may cut in two.
class SignalsHeld {
  public:
    explicit SignalsHeld(bool hold) noexcept;
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    bool held_ = false;
    sigset_t before_{};
};

}  // namespace tool
