#pragma once
// The project skeleton beside the executable.
#include <string>

#include "tool/expected.hpp"
#include "tool/write_seams.hpp"

namespace create_project {

// Lays out <executableDir>/<projectName> with etc/, models/ and the four starter files;
// what is there already is left as it is. A directory that cannot be made is a failure and
// the step goes on; a file that cannot be written ends it. Files are written through seams.
tool::Outcome makeSkeleton(const std::string& executableDir, const std::string& projectName,
                           const tool::WriteSeams& seams);

}  // namespace create_project
