#pragma once
// What the file writes take from their caller instead of from the process: the names of
// their temporary files, which the caller chooses (the utilities know no command name), the
// link call, which some file systems refuse, and the record of the file in flight, which the
// process's signal handler removes. A test hands in names it can predict and a link that
// fails as such a file system's does.
#include <functional>
#include <string>
#include <string_view>

namespace tool {

// The name of the temporary file for the given attempt (0, 1, ... while the names drawn
// are taken): no "/" in it, a fresh one for each attempt.
using TemporaryNamer = std::function<std::string(unsigned attempt)>;

// link(2)'s form: 0, or -1 with errno set.
using LinkCall = std::function<int(const char* existing, const char* created)>;

class InFlightFile;

struct WriteSeams {
    TemporaryNamer temporaryName;
    LinkCall link;
    // Where a write records the file it has in flight for a signal's handler; none when no
    // handler removes one.
    InFlightFile* inFlight = nullptr;
};

// prefix and eight characters of [0-9a-z] drawn from the process, the time and the
// attempt: distinct for concurrent runs, and of fixed length, so that the name stays a valid
// file name however long the target's own name is.
std::string RandomTemporaryName(std::string_view prefix, unsigned attempt);

// The seams of a real run: temporary names drawn at random after prefix, the system's link,
// and the record of the file in flight that the run's signal handler reads, if it has one.
WriteSeams SystemWriteSeams(std::string prefix, InFlightFile* inFlight = nullptr);

}  // namespace tool
