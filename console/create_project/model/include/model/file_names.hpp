#pragma once
// The file names of the model files: a table's name made into one that Go compiles into the
// package on every system.
#include <string>
#include <string_view>

namespace model {

// The name of a table's model file, without ".go": the table name in CamelCase, made into
// a name that Go compiles into the package on every system.
std::string modelFileStem(std::string_view tableName);

// Go leaves out a file whose name begins with "." or "_".
bool leftOutByGo(std::string_view fileName);

// Whether a file of the model directory may be a model that this command wrote, by either
// rule: read with its "_" as "/", its name converts back to itself. Names given by hand
// ("helpers.go", "user_ext.go") mostly do not.
bool mayBeModelFile(std::string_view stem);

}  // namespace model
