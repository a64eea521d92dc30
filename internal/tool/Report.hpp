#pragma once
// How the command talks to its user: its own lines on standard output, the failure
// lines that make the run end with status 1, and the one path for unrecoverable errors.
#include <source_location>
#include <string_view>

namespace tool {

// Writes text to standard output at once, every byte, with nothing added.
void Print(std::string_view text);

// Prints a step's failure text (as given, no line feed added) and marks the run as failed.
void Fail(std::string_view text);

// True once any step has reported a failure with Fail.
bool RunFailed();

// Forgets earlier failures; for tests that drive several runs in one process.
void ResetRunFailed();

// Ends the process at once: "panic: " and the error text on standard error, then a short
// trace naming where the failure was raised and who called that operation; exit status 2.
[[noreturn]] void fatal(std::string_view errorText,
                        std::source_location raisedAt = std::source_location::current(),
                        std::source_location calledFrom = std::source_location::current());

}  // namespace tool
