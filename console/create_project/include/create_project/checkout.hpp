#pragma once
// Where the command stands in a checkout of the code base, and where it reads and writes
// there: the one place that knows the checkout's layout.
#include <string>

#include "tool/expected.hpp"

namespace create_project {

// The executable directory less a trailing "/console/create_project", where the command
// lies in every checkout (also one cloned under another name, or nested below a directory
// named morvane_pluxo); otherwise the executable directory up to and including the element
// that holds the last "morvane_pluxo" (morvane_pluxo itself, morvane_pluxo_v2,
// old-morvane_pluxo). Anywhere else an error naming the directory.
tool::Expected<std::string> checkoutRoot(
    const std::string& executableDir,
    tool::SourceLocation caller = tool::SourceLocation::current());

// Whether dir is where the command lies in a checkout: a directory console/create_project.
bool isCommandDirectory(const std::string& dir);

// The settings file of the checkout whose top directory is checkoutRoot.
std::string settingsFile(const std::string& checkoutRoot);

// The directory of a new project: the executable directory, "/" (also after the root "/")
// and the name as typed.
std::string projectDir(const std::string& executableDir, const std::string& projectName);

// Where the model files go: the project's models directory, which the skeleton makes, when
// a project is named, else a models directory beside the executable.
std::string modelDir(const std::string& executableDir, const std::string& projectName);

}  // namespace create_project
