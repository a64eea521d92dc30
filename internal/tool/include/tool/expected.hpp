#pragma once
// The one way the utilities and the steps hand back what went wrong: an Expected<T> holds
// either the value or an Error. Nothing below run() prints a failure or ends the process;
// run() decides whether an error is a failure line (status 1) or ends the run (status 2).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tool/source_location.hpp"

namespace tool {

// What went wrong, as the user reads it, and where: the function and line that found it
// and the line that called that function, the two frames of a panic's trace.
struct Error {
    std::string text;
    SourceLocation raisedAt;
    SourceLocation calledFrom;
    // Why, when the text is a fixed line that only says what failed: the library's or the
    // server's own words, which run() shows on standard error beside the line.
    std::string cause;
    // The library's or the server's error number when the error is theirs, else 0: what a
    // caller tells the next step by, as the words may be in any language or version.
    unsigned number = 0;
};

// An error raised at the caller's line; for errors whose trace is never printed, or that
// name their caller themselves.
inline Error MakeError(std::string text, SourceLocation raisedAt = SourceLocation::current(),
                       SourceLocation calledFrom = SourceLocation::current()) {
    return Error{std::move(text), raisedAt, calledFrom, {}, 0};
}

// The error handed on with what the caller was doing before its text ("<context>: <text>"),
// its frames and cause kept: the one way a caller adds its own words to a lower error.
inline Error AddContext(Error error, std::string_view context) {
    error.text.insert(0, std::string(context) + ": ");
    return error;
}

template <class T>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    const Error& error() const& { return std::get<1>(state_); }
    // The error taken out, for handing it on without a copy.
    Error&& error() && { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, Error> state_;
};

// Success with nothing to hand back, or the error.
template <>
class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(Error error) : error_(std::move(error)) {}

    bool has_value() const { return !error_; }
    explicit operator bool() const { return has_value(); }
    const Error& error() const& { return *error_; }
    Error&& error() && { return *std::move(error_); }

  private:
    std::optional<Error> error_;
};

// Hands an error back to the caller, which returns an Expected of its own, so that a chain
// of fallible calls reads as the steps it takes (as ccache's TRY does):
//
//   TRY(CreateDir(dir));                                  // Expected<void>: go on or return
//   TRY_ASSIGN(const std::string text, ReadFile(path));     // the value, or return the error
//
// The error goes back unchanged, with the frames where it arose, moved rather than copied.
// Macros, because only a macro can return from the function that uses it.
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define TRY(expression)                                    \
    do {                                                   \
        if (auto tryResult_ = (expression); !tryResult_) { \
            return std::move(tryResult_).error();          \
        }                                                  \
    } while (false)

// A declaration cannot stand in parentheses; the hidden variable is named after the line.
#define TRY_ASSIGN(declaration, expression) \
    TRY_ASSIGN_AT_(declaration, expression, TRY_JOIN_(tryAssigned_, __LINE__))
#define TRY_JOIN_(a, b) TRY_JOIN_AGAIN_(a, b)
#define TRY_JOIN_AGAIN_(a, b) a##b
#define TRY_ASSIGN_AT_(declaration, expression, name) \
    auto name = (expression);                         \
    if (!name) {                                      \
        return std::move(name).error();               \
    }                                                 \
    declaration = std::move(*name)
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)

// What a step that goes on past some failures hands back: those failures in the order
// they were met, then the error that ended the step early, if one did.
struct Outcome {
    std::vector<Error> failures;
    std::optional<Error> fatal;
};

}  // namespace tool
