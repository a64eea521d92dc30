#pragma once
// What a piece of code wrote on standard output and standard error, taken in the test's own
// process: each stream goes to a file of its own in memory while the code runs, so that
// nothing (a full pipe, a forgotten reader) can make it wait. The command writes both
// streams directly to their descriptors, unbuffered, so nothing is left behind in a
// buffer of the C library either.
#include <cstddef>
#include <functional>
#include <string>

namespace support {

struct CapturedOutput {
    std::string out;
    std::string err;
    int status = -1;  // what the code returned
};

// Runs body with descriptors 1 and 2 on two in-memory files and puts them back afterwards,
// also when body throws. Of each stream the first limit bytes are kept; the test fails
// when a stream wrote more.
CapturedOutput captureOutput(const std::function<int()>& body, std::size_t limit = 1 << 20);

}  // namespace support
