#pragma once
// What every fuzz target shares: turning the fuzzer's bytes into several texts, and the one
// way to report a broken property (an abort, which libFuzzer records as a crash with its
// input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Whether a 0x01 byte quotes the byte after it, so that pieces can hold NUL themselves.
enum class Quoting { None, Escape };

// Splits the input at every NUL byte. With Quoting::Escape, 0x01 followed by a byte stands
// for that byte (0x01 0x00 is a NUL inside a piece, 0x01 0x01 a literal 0x01).
inline std::vector<std::string> splitPieces(const std::uint8_t* data, std::size_t size,
                                            Quoting quoting) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (quoting == Quoting::Escape && c == '\x01' && i + 1 < size) {
            pieces.back() += static_cast<char>(data[++i]);
        } else if (c == '\0') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property did not hold for this input.
[[noreturn]] inline void broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "property broken: %s\n", what);
    if (!detail.empty()) {
        std::fprintf(stderr, "detail: ");
        for (const char c : detail) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F && b != '\\') {
                std::fputc(b, stderr);
            } else {
                std::fprintf(stderr, "\\x%02X", b);
            }
        }
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

inline void require(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) {
        broken(what, detail);
    }
}

}  // namespace fuzz
