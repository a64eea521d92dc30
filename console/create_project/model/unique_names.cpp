/*
 * Makes repeated names distinct by adding numbers, and tells whether a list has repeats at all.
 * UsedNames carries the state between calls, so names that must differ have to share one.
 */
#include "model/unique_names.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace model {

namespace {

// FNV-1a: names that differ nearly always hash apart, so most structs are found free of
// repeats by sorting numbers instead of texts.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

}  // namespace

std::string uniqueName(std::string name, UsedNames& names) {
    if (names.used.insert(name).second) {
        return name;
    }
    // A reference, so the next repeat goes on from the last number tried: "id" three times gives
    // "id", "id_2", "id_3", and an "id_2" already taken is skipped.
    int& n = names.nextNumber.try_emplace(name, 2).first->second;
    for (;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (names.used.insert(candidate).second) {
            ++n;
            return candidate;
        }
    }
}

bool allDistinct(const std::vector<std::string>& names) {
    std::vector<std::uint64_t> hashes(names.size());
    std::transform(names.begin(), names.end(), hashes.begin(), nameHash);
    std::sort(hashes.begin(), hashes.end());
    if (std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end()) {
        return true;
    }
    // Equal hashes may still come from different names, so only the texts can settle it.
    std::vector<std::string_view> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

}  // namespace model
