#pragma once
// The project skeleton beside the executable.
#include <string>
#include <string_view>

#include "internal/tool/expected.hpp"

namespace create_project {

// The environment template written as etc/dev.toml and etc/prod.toml.
extern const std::string_view kEnvTemplate;
// The stub main.go of a new project.
extern const std::string_view kMainTemplate;

// Lays out <executableDir>/<projectName> with etc/, models/ and the four starter files;
// what is there already is left as it is. A directory that cannot be made is a failure and
// the step goes on; a file that cannot be written ends it.
tool::Outcome makeSkeleton(const std::string& executableDir, const std::string& projectName);

}  // namespace create_project
