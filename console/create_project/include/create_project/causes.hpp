#pragma once
// The causes of the failure lines, on standard error beside them: one line each, in the
// form "create_project: <why>", that never shows the password.
#include <string>
#include <string_view>
#include <vector>

namespace create_project {

// What stands for a secret in a cause.
inline constexpr std::string_view kHidden = "***";

// "create_project: <why>" and a line feed. Control characters are written as escapes
// (tool::EscapeControls: \n, \x01, \u202e), so that the cause is one line that cannot steer
// the terminal; then each run of bytes that shows a secret is written as kHidden: a secret
// whole (one shorter than four bytes of ASCII letters and digits only where it stands as a
// word), in each form the line may print it (itself, or as the server repeats it, see
// serverForms, each escaped), and a beginning of such a form where the text may have been
// cut short, an ending of one where it may start after a cut. A why that would show one
// even so is replaced by a text saying that it is not shown.
std::string causeLine(std::string_view why, const std::vector<std::string>& secrets);

// "create_project: warning: <why>" and a line feed, hidden and escaped as causeLine does:
// the one form of a note in a run that may otherwise succeed, where silence could give a
// wrong result. Every such note goes through it.
std::string warningLine(std::string_view why, const std::vector<std::string>& secrets);

}  // namespace create_project
