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

#include "tool/escape_controls.hpp"
#include "tool/expected.hpp"
#include "tool/frame_name.hpp"
#include "tool/write_all.hpp"

namespace tool {
namespace {

// Bytes gathered in a buffer of fixed size and written in one call when it is full or done.
class FixedBuffer {
  public:
    static constexpr std::size_t kSize = 16384;

    explicit FixedBuffer(int fd) : fd_(fd) {}
    FixedBuffer(const FixedBuffer&) = delete;
    FixedBuffer& operator=(const FixedBuffer&) = delete;

    void append(std::string_view piece) {
        if (piece.size() > kSize - size_) {
            flush();
        }
        if (piece.size() > kSize) {
            WriteAll(fd_, piece);
            return;
        }
        std::memcpy(bytes_ + size_, piece.data(), piece.size());
        size_ += piece.size();
    }
    void flush() {
        WriteAll(fd_, std::string_view(bytes_, size_));
        size_ = 0;
    }

  private:
    int fd_;
    char bytes_[kSize];
    std::size_t size_ = 0;
};

// The pieces of a panic's text, pointing into the error and into a few fixed bytes; at
// most two frames of six pieces after the first line. The error's text, which may show
// names and paths from outside, is written with its control characters escaped.
class PanicText {
  public:
    PanicText(std::string_view text, const SourceLocation& raisedAt,
              const SourceLocation& calledFrom) {
        add("panic: ");
        add(text);
        add("\n\n");
        addFrame(raisedAt, names_[0], digits_[0]);
        if (calledFrom.line() != raisedAt.line() ||
            std::string_view(calledFrom.file_name()) != raisedAt.file_name()) {
            addFrame(calledFrom, names_[1], digits_[1]);
        }
    }
    PanicText(const PanicText&) = delete;
    PanicText& operator=(const PanicText&) = delete;

    // The whole text in one write call, so that it never interleaves with what another
    // process writes to a shared standard error (for a pipe, up to its atomic size): copied
    // into a buffer of fixed size when it fits, which every panic but one naming an extreme
    // path does; else, when nothing in it is escaped, handed to writev as it is, and
    // otherwise written a buffer at a time. Nothing is allocated.
    void write(int fd) const {
        std::size_t plain = 0;
        std::size_t shown = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            plain += pieces_[i].size();
            shown += i == kText ? shownSize(pieces_[i]) : pieces_[i].size();
        }
        if (shown > FixedBuffer::kSize && shown == plain) {
            writeLong(fd);
            return;
        }
        FixedBuffer buffer(fd);
        for (std::size_t i = 0; i < count_; ++i) {
            if (i == kText) {
                forEachEscapedPiece(pieces_[i],
                                    [&buffer](std::string_view piece) { buffer.append(piece); });
            } else {
                buffer.append(pieces_[i]);
            }
        }
        buffer.flush();
    }

  private:
    static constexpr std::size_t kMaxPieces = 3 + 2 * 6;
    static constexpr std::size_t kText = 1;  // the piece that holds the error's text
    using Digits = char[24];
    using Name = char[kLongestFrameName];

    // Hands each piece of the escaped text to use, allocating nothing.
    template <class Use>
    static void forEachEscapedPiece(std::string_view text, Use use) {
        EscapeBuffer escape;
        for (std::size_t pos = 0; pos < text.size();) {
            use(NextEscapedPiece(text, pos, escape));
        }
    }

    static std::size_t shownSize(std::string_view text) {
        std::size_t size = 0;
        forEachEscapedPiece(text, [&size](std::string_view piece) { size += piece.size(); });
        return size;
    }

    void add(std::string_view piece) { pieces_[count_++] = piece; }

    // "\t<function>\n\t\t<file>:<line>\n". The function by its qualified name alone, as
    // Go's trace names it. The file name is relative to the repository: the build maps the
    // source directory away (-fmacro-prefix-map), so a trace reads the same on every
    // machine.
    void addFrame(const SourceLocation& at, Name& name, Digits& digits) {
        add("\t");
        add(FrameName(at.function_name(), name));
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
    Name names_[2] = {};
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
