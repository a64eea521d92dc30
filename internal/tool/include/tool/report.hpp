#pragma once
// How the command talks to its user: its own lines and failure lines on standard output,
// help, option errors and the panic of an unrecoverable error on standard error. Nothing
// is buffered.
#include <string_view>

#include "tool/source_location.hpp"

namespace tool {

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
