#pragma once
// Listing a directory's entries one at a time.
#include <functional>
#include <string>
#include <string_view>

#include "tool/expected.hpp"
#include "tool/source_location.hpp"

namespace tool {

// Called with one entry name at a time.
using EntryVisitor = std::function<void(std::string_view)>;

// Hands the name of each entry of dir, "." and ".." left out, in no particular order, to
// visit as it is read, so that a large directory is never held whole. On an error some
// names may have been handed already.
Expected<void> ForEachEntryName(const std::string& dir, const EntryVisitor& visit,
                                SourceLocation caller = SourceLocation::current());

}  // namespace tool
