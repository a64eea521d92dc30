#pragma once
// A panic's trace as a test compares it: the line numbers, which any edit above a frame
// moves, written as N.
#include <cstddef>
#include <string>

namespace support {

// The trace with the number after each ".cpp:" written as N.
inline std::string withoutLineNumbers(std::string trace) {
    const std::string file = ".cpp:";
    for (std::size_t at = trace.find(file); at != std::string::npos; at = trace.find(file, at)) {
        at += file.size();
        const std::size_t end = trace.find_first_not_of("0123456789", at);
        trace.replace(at, end - at, "N");
    }
    return trace;
}

}  // namespace support
