#include "internal/tool/report.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "internal/tool/expected.hpp"

namespace tool {
namespace {

// Source paths relative to the repository, so a trace reads the same on every machine.
std::string_view relativeFile(std::string_view file) {
#ifdef CP_SOURCE_DIR
    std::string_view root = CP_SOURCE_DIR;
    if (file.starts_with(root)) {
        file.remove_prefix(root.size());
    }
#endif
    return file;
}

std::string frame(const SourceLocation& at) {
    std::string line = "\t";
    line += at.function_name();
    line += "\n\t\t";
    line += relativeFile(at.file_name());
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

void PrintPanic(const Error& error) {
    std::string message = "panic: ";
    message += error.text;
    message += "\n\n";
    message += frame(error.raisedAt);
    if (error.calledFrom.line() != error.raisedAt.line() ||
        std::string_view(error.calledFrom.file_name()) != error.raisedAt.file_name()) {
        message += frame(error.calledFrom);
    }
    PrintError(message);
}

}  // namespace tool
