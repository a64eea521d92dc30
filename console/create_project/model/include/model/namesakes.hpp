#pragma once
// The tables of a run whose models must not be written because their files would not build
// into one Go package: namesakes within the run, and beside the files already there.
#include <functional>
#include <string_view>
#include <vector>

#include "model/tables.hpp"
#include "tool/dir_entries.hpp"
#include "tool/expected.hpp"

namespace model {

// Hands the name of each entry of the model directory to the visitor, one at a time; false
// when the directory could not be read through.
using EntryNameStream = std::function<bool(const tool::EntryVisitor&)>;

// The refused models: per table of the catalogue whether its model is refused, and the line
// of each refusal.
struct Refusals {
    std::vector<bool> refused;
    std::vector<tool::Error> lines;
};

// The models of a run that are refused: distinct names of the run that would declare one
// type or give file names Go takes for one (letter case aside), and a name whose model would
// do so beside a file already in the model directory (entryNames, its entries, which count
// only when they were all read). Files Go leaves out, and a name given twice, never count.
Refusals refusedModels(const Catalogue& catalogue, const EntryNameStream& entryNames);

}  // namespace model
