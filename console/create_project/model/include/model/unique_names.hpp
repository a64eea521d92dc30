#pragma once
// Names that must not repeat within one struct: its field names, its json keys.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace model {

// The names (field names, or json keys) of one struct so far, and per repeated name the
// next number to try, so that many repeats of one name do not each search again from "_2".
struct UsedNames {
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, int> nextNumber;
};

// A name not used before in this struct; a repeated name gets "_2", "_3" ...
std::string uniqueName(std::string name, UsedNames& names);

// Whether no two of the names are alike.
bool allDistinct(const std::vector<std::string>& names);

}  // namespace model
