#include "internal/tool/Report.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace tool {
namespace {

bool runFailed = false;

std::string frame(const SourceLocation& at) {
    std::string line = "\t";
    line += at.function_name();
    line += "\n\t\t";
    // Relative to the repository: the build maps the source directory away
    // (-fmacro-prefix-map), so a trace reads the same on every machine.
    line += at.file_name();
    // Appended piece by piece: g++ 12 at -O3 warns (-Wrestrict) about "x" + std::string.
    line += ':';
    line += std::to_string(at.line());
    line += '\n';
    return line;
}

}  // namespace

int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return kShortWrite;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Unbuffered, so the order of lines on the two streams is the order they were written in;
// a failure to report has nowhere left to be reported to.
void Print(std::string_view text) {
    WriteAll(STDOUT_FILENO, text);
}

void PrintError(std::string_view text) {
    WriteAll(STDERR_FILENO, text);
}

void Fail(std::string_view text) {
    runFailed = true;
    Print(text);
}

bool RunFailed() {
    return runFailed;
}

void ResetRunFailed() {
    runFailed = false;
}

void fatal(std::string_view errorText, SourceLocation raisedAt, SourceLocation calledFrom) {
    std::string message = "panic: ";
    message += errorText;
    message += "\n\n";
    message += frame(raisedAt);
    if (calledFrom.line() != raisedAt.line() ||
        std::string_view(calledFrom.file_name()) != raisedAt.file_name()) {
        message += frame(calledFrom);
    }
    PrintError(message);
    std::_Exit(2);
}

}  // namespace tool
