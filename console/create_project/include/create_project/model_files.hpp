#pragma once
// The file names of the model files, and the tables of a run whose models must not be
// written because their files would not build into one Go package.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "create_project/catalogue.hpp"
#include "tool/expected.hpp"
#include "tool/files.hpp"

namespace create_project {

// The name of a table's model file, without ".go": the table name in CamelCase, made into
// a name that Go compiles into the package on every system.
std::string modelFileStem(std::string_view tableName);

// Hands the name of each entry of the model directory to the visitor, one at a time; false
// when the directory could not be read through.
using EntryNameStream = std::function<bool(const tool::EntryVisitor&)>;

// Per table of the catalogue, whether its model is refused, each refusal with its line in
// failures: distinct names of the run that would declare one type or give file names Go
// takes for one (letter case aside), and a name whose model would do so beside a file
// already in the model directory (entryNames, its entries, which count only when they
// were all read). Files Go leaves out, and a name given twice, never count.
std::vector<bool> refusedModels(const Catalogue& catalogue, const EntryNameStream& entryNames,
                                std::vector<tool::Error>& failures);

}  // namespace create_project
