#include "tool/report.hpp"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "tool/expected.hpp"
#include "tool/write_all.hpp"

namespace tool {
namespace {

// The pieces of a panic's text, pointing into the error and into a few fixed bytes; at
// most two frames of six pieces after the first line.
class PanicText {
  public:
    PanicText(std::string_view text, const SourceLocation& raisedAt,
              const SourceLocation& calledFrom) {
        add("panic: ");
        add(text);
        add("\n\n");
        addFrame(raisedAt, digits_[0]);
        if (calledFrom.line() != raisedAt.line() ||
            std::string_view(calledFrom.file_name()) != raisedAt.file_name()) {
            addFrame(calledFrom, digits_[1]);
        }
    }
    PanicText(const PanicText&) = delete;
    PanicText& operator=(const PanicText&) = delete;

    // The whole text in one write call, so that it never interleaves with what another
    // process writes to a shared standard error (for a pipe, up to its atomic size): copied
    // into a buffer of fixed size when it fits, which every panic but one naming an extreme
    // path does, else handed to writev as it is. Nothing is allocated.
    void write(int fd) const {
        char buffer[16384];
        std::size_t size = 0;
        for (std::size_t i = 0; i < count_ && size <= sizeof buffer; ++i) {
            if (pieces_[i].size() <= sizeof buffer - size) {
                std::memcpy(buffer + size, pieces_[i].data(), pieces_[i].size());
            }
            size += pieces_[i].size();
        }
        if (size <= sizeof buffer) {
            WriteAll(fd, std::string_view(buffer, size));
            return;
        }
        writeLong(fd);
    }

  private:
    static constexpr std::size_t kMaxPieces = 3 + 2 * 6;
    using Digits = char[24];

    void add(std::string_view piece) { pieces_[count_++] = piece; }

    // "\t<function>\n\t\t<file>:<line>\n". The file name is relative to the repository:
    // the build maps the source directory away (-fmacro-prefix-map), so a trace reads the
    // same on every machine.
    void addFrame(const SourceLocation& at, Digits& digits) {
        add("\t");
        add(at.function_name());
        add("\n\t\t");
        add(at.file_name());
        digits[0] = ':';
        const char* end = std::to_chars(digits + 1, digits + sizeof digits, at.line()).ptr;
        add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        add("\n");
    }

    // One writev of every piece; should it store only a part, the rest piece by piece.
    void writeLong(int fd) const {
        iovec vector[kMaxPieces];
        for (std::size_t i = 0; i < count_; ++i) {
            vector[i] = {const_cast<char*>(pieces_[i].data()), pieces_[i].size()};
        }
        ssize_t written;
        do {
            written = ::writev(fd, vector, static_cast<int>(count_));
        } while (written < 0 && errno == EINTR);
        auto stored = static_cast<std::size_t>(written < 0 ? 0 : written);
        for (std::size_t i = 0; i < count_; ++i) {
            const std::size_t skip = std::min(stored, pieces_[i].size());
            stored -= skip;
            WriteAll(fd, pieces_[i].substr(skip));
        }
    }

    std::string_view pieces_[kMaxPieces];
    std::size_t count_ = 0;
    Digits digits_[2] = {};
};

void printPanic(std::string_view text, const SourceLocation& raisedAt,
                const SourceLocation& calledFrom) {
    PanicText(text, raisedAt, calledFrom).write(STDERR_FILENO);
}

}  // namespace

// Unbuffered, so the order of lines on the two streams is the order they were written in;
// a failure to report has nowhere left to be reported to.
void Print(std::string_view text) {
    WriteAll(STDOUT_FILENO, text);
}

void PrintError(std::string_view text) {
    WriteAll(STDERR_FILENO, text);
}

void PrintPanic(const Error& error) {
    printPanic(error.text, error.raisedAt, error.calledFrom);
}

void PrintPanicForException(SourceLocation raisedAt) {
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        printPanic("terminate called without an active exception", raisedAt, raisedAt);
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        printPanic("out of memory", raisedAt, raisedAt);
    } catch (const std::exception& e) {
        printPanic(e.what(), raisedAt, raisedAt);
    } catch (...) {
        printPanic("an exception of unknown type", raisedAt, raisedAt);
    }
}

}  // namespace tool
