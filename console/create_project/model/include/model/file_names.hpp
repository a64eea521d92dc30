#pragma once
// The file names of the model files: a table's name made into one that Go compiles into the
// package on every system.
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The name of a table's model file, without ".go": the table name in CamelCase, made into
// a name that Go compiles into the package on every system.
std::string modelFileStem(std::string_view tableName);

// Go leaves out a file whose name begins with "." or "_".
bool leftOutByGo(std::string_view fileName);

// Whether a file of the model directory may be a model that this command wrote, by any of
// its rules: read with its "_" as "/", its name converts back to itself. Every rule's names
// do, as they begin with their own capital and differ from the converted table name only
// in signs and a leading "X"; names given by hand ("helpers.go", "user_ext.go") mostly do
// not.
bool mayBeModelFile(std::string_view stem);

// The type name with every character that an identifier keeps but a file name cannot (a
// digit beyond ASCII) as "_": the form in which a model's type meets the file names that
// may declare it.
std::string typeNameKey(std::string_view typeName);

// The types a model file of this name (without ".go") may declare, as far as its name
// tells, in the form of typeNameKey: its name made an identifier, which is its model's type
// by every rule but for the characters that form leaves open; for a name that ends in the
// "_" after a name Windows reserves, also the type without that "_".
std::vector<std::string> typeKeysOfFile(std::string_view stem);

}  // namespace model
