#pragma once
// The model-writing step of a run.
#include <cstddef>
#include <functional>
#include <string>

#include "model/tables.hpp"
#include "tool/expected.hpp"
#include "tool/write_seams.hpp"

namespace model {

// Whether the step makes a missing model directory: the one beside the executable it does;
// a project's the skeleton made, and reported when it could not.
enum class MissingDir { Make, Leave };

// Writes one model file per table of the catalogue, named after the table, into modelDir,
// through seams. The first file that cannot be written ends the step. Each file written is
// told to progress (done of total), when given.
tool::Outcome writeModels(
    const std::string& modelDir, MissingDir missing, const Catalogue& catalogue,
    const tool::WriteSeams& seams,
    const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace model
