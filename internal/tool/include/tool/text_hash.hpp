#pragma once
// A hash for maps keyed by std::string that are looked up with a std::string_view, so
// that a look-up makes no string.
#include <cstddef>
#include <functional>
#include <string_view>

namespace tool {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace tool
