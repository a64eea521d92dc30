/*
 * Builds the WriteSeams backed by the system: a generator of temporary names, the link call and
 * the caller's InFlightFile pointer.
 */
#include "tool/write_seams.hpp"

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace tool {

std::string RandomTemporaryName(std::string_view prefix, unsigned attempt) {
    static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // splitmix64 of the process, the time and the attempt: distinct for concurrent runs.
    std::uint64_t x =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
        (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (attempt + 1) * 0x9E3779B97F4A7C15ULL;
    // The shifts and multiplications spread a change in a few input bits over the whole word, so
    // successive attempts don't give neighbouring names.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string name(prefix);
    // Eight base-36 digits, lowest first, keep x modulo 36^8, about 2.8 trillion different
    // suffixes.
    for (int i = 0; i < 8; ++i, x /= kAlphabet.size()) {
        name += kAlphabet[x % kAlphabet.size()];
    }
    return name;
}

WriteSeams SystemWriteSeams(std::string prefix, InFlightFile* inFlight) {
    return WriteSeams{
        [prefix = std::move(prefix)](unsigned attempt) {
            return RandomTemporaryName(prefix, attempt);
        },
        ::link,
        inFlight,
    };
}

}  // namespace tool
