#pragma once
// Opening a file without ever waiting for another process: a FIFO or a socket at the path is
// refused as if it had been opened ("open <path>: is a named pipe", "... is a socket"), a
// device is used without blocking.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "tool/expected.hpp"
#include "tool/fd.hpp"
#include "tool/source_location.hpp"

namespace tool {

// open(2) with O_CLOEXEC added, tried again while interrupted; the descriptor, or -1 with
// errno set.
int OpenRetrying(const std::string& path, int flags, mode_t bits = 0);

// For a path that is left alone when something stands there: the error a FIFO or a socket
// at the path would give if it were opened ("open <path>: is a named pipe", "... is a
// socket"); success for every other kind and for a missing path.
Expected<void> RefuseFifoOrSocket(const std::string& path,
                                  SourceLocation caller = SourceLocation::current());

// The same for a path whose status st the caller has; raisedAt is the public operation's
// own place, so that the trace names it.
Expected<void> RefuseFifoOrSocket(const std::string& path, const struct stat& st,
                                  SourceLocation raisedAt, SourceLocation caller);

// A file opened, with the status of the opened descriptor.
struct OpenFile {
    Fd fd;
    struct stat status;
};

// Opens without ever waiting: O_NONBLOCK makes the open of a FIFO return at once, and the
// status of the opened descriptor, not of the path (which may change meanwhile), decides.
// A FIFO or a socket is refused; a regular file gets blocking transfers back; a device
// keeps them non-blocking, so a terminal without input fails instead of waiting. A file
// created by flags gets 0666 less the mask.
Expected<OpenFile> OpenWithoutWaiting(const std::string& path, int flags, SourceLocation raisedAt,
                                      SourceLocation caller);

}  // namespace tool
