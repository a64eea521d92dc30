#pragma once
// How the command talks to its user: its own lines and failure lines on standard output,
// help, option errors and the panic of an unrecoverable error on standard error. Nothing
// is buffered.
#include <cstdint>
#include <string_view>
#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace tool {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang 14 on libstdc++ 12 lacks std::source_location; the same interface from the
// builtins that compiler has, evaluated at the outermost call site like the real one.
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation at;
        at.file_ = file;
        at.line_ = line;
        at.function_ = function;
        return at;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }

  private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
};
#endif

// Writes every byte of data to fd, going on after partial writes and interruptions.
// 0 when all is stored, else the error number, or kShortWrite when a write stored nothing.
// An error number rather than an Expected on purpose: the panic printer writes through this
// when memory may have run out, and an Error's text would have to be allocated. The file
// utilities wrap it into an Expected.
int WriteAll(int fd, std::string_view data);
inline constexpr int kShortWrite = -1;

// Writes text to standard output at once, every byte, with nothing added.
void Print(std::string_view text);

// The same on standard error: help and option errors, which are no failure of a step.
void PrintError(std::string_view text);

struct Error;

// "panic: " and the error text on standard error, then a short trace naming where the
// failure was raised and who called that operation (once when both are the same line), all
// in one write call. Allocates nothing, so it also works when memory has run out.
void PrintPanic(const Error& error);

// The same for the exception being handled (or, without one, a bare terminate): out of
// memory for std::bad_alloc, else the exception's own text. For main and the terminate
// handler, so that no exception ends the process by an abort.
void PrintPanicForException(SourceLocation raisedAt = SourceLocation::current());

}  // namespace tool
