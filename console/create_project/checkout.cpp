#include "create_project/checkout.hpp"

#include <string_view>

#include "messages/messages.hpp"

namespace create_project {
namespace {

// The name of the code base, which its checkouts' top directories bear.
constexpr std::string_view kRootMarker = "morvane_pluxo";
// Where the executable lies in a checkout, also in one cloned under another name.
constexpr std::string_view kCommandDir = "/console/create_project";
// The settings file, beside the executable.
constexpr std::string_view kSettingsFile = "/config";
// Below the project directory, or beside the executable without a project.
constexpr std::string_view kModelDir = "/models";

}  // namespace

tool::Expected<std::string> checkoutRoot(const std::string& dir, tool::SourceLocation caller) {
    // Where the executable lies in a checkout, the checkout is the directory above, whatever
    // it is named and wherever it lies: a clone nested in another checkout, or in a folder
    // named morvane_pluxo, reads its own settings, not those of a directory further up.
    if (dir.ends_with(kCommandDir)) {
        return dir.substr(0, dir.size() - kCommandDir.size());
    }
    // Elsewhere the whole element that holds the marker, so that a clone named
    // morvane_pluxo_v2 is its own root, a directory that stands on the way to the
    // executable, never a sibling.
    const std::size_t marker = dir.rfind(kRootMarker);
    if (marker != std::string::npos) {
        return dir.substr(0, dir.find('/', marker + kRootMarker.size()));
    }
    return tool::MakeError(messages::outsideCheckoutText(dir), tool::SourceLocation::current(),
                           caller);
}

bool isCommandDirectory(const std::string& dir) {
    return dir.ends_with(kCommandDir);
}

std::string settingsFile(const std::string& checkoutRoot) {
    return checkoutRoot + std::string(kCommandDir) + std::string(kSettingsFile);
}

std::string projectDir(const std::string& executableDir, const std::string& projectName) {
    return executableDir + "/" + projectName;
}

std::string modelDir(const std::string& executableDir, const std::string& projectName) {
    return (projectName.empty() ? executableDir : projectDir(executableDir, projectName)) +
           std::string(kModelDir);
}

}  // namespace create_project
