#pragma once
// The table names a mistyped name most likely meant, for "did you mean".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace create_project {

// How many names a suggestion offers at most.
inline constexpr std::size_t kMostSuggestions = 3;

// Up to kMostSuggestions of names nearest to name, nearest first: those that equal it but
// for letter case (Unicode simple case folding) first, then those within an edit distance
// (insertions, deletions and substitutions of characters) of 2 and under a third of the
// name's length in characters, closer before farther, each set in byte order. The name
// itself is never offered; a name that nothing resembles gets none.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& names);

// The edit distance of two UTF-8 texts in characters, or limit + 1 once it exceeds limit.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit);

// Whether candidate is near typed by nearestNames' rule of distance, both as code points:
// not equal, within 2 and under a third of typed's length. Allocates nothing, so that it
// may be asked of every member of a settings file of any size.
bool isNear(std::u32string_view typed, std::u32string_view candidate);

}  // namespace create_project
