#pragma once
// Where the command stands in a checkout of the code base: the checkout's top directory,
// found from the executable's directory.
#include <string>

#include "tool/expected.hpp"

namespace create_project {

// The executable directory up to and including the element that holds the last
// "morvane_pluxo" (morvane_pluxo itself, morvane_pluxo_v2, old-morvane_pluxo); without one,
// the executable directory less a trailing "/console/create_project" (a checkout cloned
// under another name). Anywhere else an error naming the directory.
tool::Expected<std::string> checkoutRoot(
    const std::string& executableDir,
    tool::SourceLocation caller = tool::SourceLocation::current());

}  // namespace create_project
