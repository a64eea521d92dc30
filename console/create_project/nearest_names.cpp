#include "create_project/nearest_names.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace create_project {
namespace {

constexpr std::size_t kFarthest = 2;

std::u32string codePoints(std::string_view text) {
    std::u32string points;
    for (std::size_t pos = 0; pos < text.size();) {
        points.push_back(tool::DecodeUtf8(text, pos));
    }
    return points;
}

std::u32string folded(std::u32string points) {
    for (char32_t& point : points) {
        point = tool::SimpleFold(point);
    }
    return points;
}

// The distance allowed for a typed name of this many characters: within kFarthest and under
// a third of it, as a short name resembles too many others for a guess to help.
std::size_t limitFor(std::size_t length) {
    return length == 0 ? 0 : std::min(kFarthest, (length - 1) / 3);
}

// Levenshtein distance over code points with one row, given up once every entry of a row
// exceeds limit. The row lies on the stack for names of up to kShortRow characters.
constexpr std::size_t kShortRow = 64;

std::size_t distance(std::u32string_view a, std::u32string_view b, std::size_t limit) {
    const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (gap > limit) {
        return limit + 1;
    }
    std::array<std::size_t, kShortRow + 1> shortRow{};
    std::vector<std::size_t> longRow(b.size() > kShortRow ? b.size() + 1 : 0);
    const std::span<std::size_t> row = b.size() > kShortRow
                                           ? std::span<std::size_t>(longRow)
                                           : std::span<std::size_t>(shortRow.data(), b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        if (least > limit) {
            return limit + 1;
        }
    }
    return std::min(row[b.size()], limit + 1);
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
    return distance(codePoints(a), codePoints(b), limit);
}

bool isNear(std::u32string_view typed, std::u32string_view candidate) {
    const std::size_t limit = limitFor(typed.size());
    const std::size_t d = distance(typed, candidate, limit);
    return d > 0 && d <= limit;
}

std::vector<std::string> nearestNames(std::string_view name,
                                      const std::vector<std::string>& names) {
    const std::u32string typed = codePoints(name);
    const std::u32string typedFolded = folded(typed);
    // Within kFarthest and under a third of the name's length: a short name resembles too
    // many others for a guess to help.
    const std::size_t limit = limitFor(typed.size());
    // Ranked by (0 for another case, 1 + distance otherwise), then by the name's bytes.
    std::vector<std::pair<std::size_t, std::string_view>> ranked;
    for (const std::string& candidate : names) {
        if (candidate == name) {
            continue;
        }
        const std::u32string points = codePoints(candidate);
        if (folded(points) == typedFolded) {
            ranked.emplace_back(0, candidate);
        } else if (const std::size_t d = distance(typed, points, limit); d <= limit && d > 0) {
            ranked.emplace_back(1 + d, candidate);
        }
    }
    std::sort(ranked.begin(), ranked.end());
    ranked.erase(std::unique(ranked.begin(), ranked.end()), ranked.end());
    std::vector<std::string> nearest;
    for (const auto& [rank, candidate] : ranked) {
        if (nearest.size() == kMostSuggestions) {
            break;
        }
        nearest.emplace_back(candidate);
    }
    return nearest;
}

}  // namespace create_project
