#pragma once
// The one way lists given as text are taken apart: the table list of the command line
// and the character sets of the settings. Header-only, so that the benchmark's floor
// program splits exactly as the command does without linking it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace tool {

// The pieces between the commas: n commas give n + 1 pieces, nothing trimmed or dropped.
// The pieces point into text.
inline std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t comma = text.find(',');
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace tool
