#pragma once
// The model-writing step of a run.
#include <string>

#include "model/tables.hpp"
#include "tool/expected.hpp"
#include "tool/write_seams.hpp"

namespace model {

// Writes one model file per table of the catalogue, named after the table, into the model
// directory beside the executable: <projectName>/models/, which the skeleton made, or
// without a project models/, made here when missing. The first file that cannot be written
// ends the step. Files are written through seams.
tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue, const tool::WriteSeams& seams);

}  // namespace model
