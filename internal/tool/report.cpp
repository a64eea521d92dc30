#include "internal/tool/report.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <exception>
#include <new>
#include <string_view>

#include "internal/tool/expected.hpp"

namespace tool {
namespace {

// One frame of the trace, written piece by piece with nothing allocated.
void printFrame(const SourceLocation& at) {
    PrintError("\t");
    PrintError(at.function_name());
    PrintError("\n\t\t");
    // Relative to the repository: the build maps the source directory away
    // (-fmacro-prefix-map), so a trace reads the same on every machine.
    PrintError(at.file_name());
    char digits[24];
    digits[0] = ':';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, at.line()).ptr;
    PrintError(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    PrintError("\n");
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

namespace {

void printPanic(std::string_view text, const SourceLocation& raisedAt,
                const SourceLocation& calledFrom, std::string_view note) {
    PrintError("panic: ");
    PrintError(text);
    PrintError("\n\n");
    if (!note.empty()) {
        PrintError("note: ");
        PrintError(note);
        PrintError("\n");
    }
    printFrame(raisedAt);
    if (calledFrom.line() != raisedAt.line() ||
        std::string_view(calledFrom.file_name()) != raisedAt.file_name()) {
        printFrame(calledFrom);
    }
}

}  // namespace

void PrintPanic(const Error& error) {
    printPanic(error.text, error.raisedAt, error.calledFrom, error.note);
}

void PrintPanicForException(SourceLocation raisedAt) {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        printPanic("terminate called without an active exception", raisedAt, raisedAt, {});
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        printPanic("out of memory", raisedAt, raisedAt, {});
    } catch (const std::exception& e) {
        printPanic(e.what(), raisedAt, raisedAt, {});
    } catch (...) {
        printPanic("an exception of unknown type", raisedAt, raisedAt, {});
    }
}

}  // namespace tool
