#include "internal/tool/Report.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace tool {
namespace {

bool runFailed = false;

// Every byte at once, going on after partial writes; unbuffered, so the order of lines on
// the two streams is the order they were written in.
void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // nowhere left to report to
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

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

void Print(std::string_view text) {
    writeAll(STDOUT_FILENO, text);
}

void PrintError(std::string_view text) {
    writeAll(STDERR_FILENO, text);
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
