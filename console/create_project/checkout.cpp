#include "create_project/checkout.hpp"

#include <string_view>

namespace create_project {
namespace {

// The name of the code base, which its checkouts' top directories bear.
constexpr std::string_view kRootMarker = "morvane_pluxo";
// Where the executable lies in a checkout, also in one cloned under another name.
constexpr std::string_view kCommandDir = "/console/create_project";

}  // namespace

tool::Expected<std::string> checkoutRoot(const std::string& dir, tool::SourceLocation caller) {
    // The whole element that holds the marker, so that a clone named morvane_pluxo_v2 is its
    // own root, a directory that stands on the way to the executable, never a sibling.
    const std::size_t marker = dir.rfind(kRootMarker);
    if (marker != std::string::npos) {
        return dir.substr(0, dir.find('/', marker + kRootMarker.size()));
    }
    // Its settings file is then the one beside the executable, as in any checkout.
    if (dir.ends_with(kCommandDir)) {
        return dir.substr(0, dir.size() - kCommandDir.size());
    }
    return tool::MakeError(
        "the executable must lie inside a checkout of the code base (below a directory "
        "named morvane_pluxo, or in a checkout's console/create_project), not in \"" +
            dir + "\"",
        tool::SourceLocation::current(), caller);
}

}  // namespace create_project
