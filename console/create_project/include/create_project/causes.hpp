#pragma once
// The causes of the failure lines, on standard error beside them: one line each, in the
// form "create_project: <why>", that never shows the password.
#include <string>
#include <string_view>
#include <vector>

namespace create_project {

// What stands for a secret in a cause.
inline constexpr std::string_view kHidden = "***";

// "create_project: <why>" and a line feed. Each run of bytes that stands in a secret (any
// four of them in a row, or a shorter secret whole where it stands as a word, with no ASCII
// letter or digit beside it) is written as kHidden, then control characters as escapes
// (tool::EscapeControls: \n, \x01, \u202e), so that the cause is one line that cannot steer
// the terminal; a why that would show any such run even so is replaced by a text saying
// that it is not shown.
std::string causeLine(std::string_view why, const std::vector<std::string>& secrets);

// "create_project: warning: <why>" and a line feed, hidden and escaped as causeLine does:
// the one form of a note in a run that may otherwise succeed, where silence could give a
// wrong result. Every such note goes through it.
std::string warningLine(std::string_view why, const std::vector<std::string>& secrets);

}  // namespace create_project
