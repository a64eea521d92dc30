// The cause line on arbitrary text and secrets: whatever the text repeats, the line is one
// line with the command's prefix, and no four bytes in a row of a secret (nor a shorter
// secret whole) stand in what follows the prefix. Checked here by brute force, apart from
// the way the code marks what it hides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "create_project/causes.hpp"
#include "harness.hpp"

namespace {

// Whether any piece of secret that the line must not show stands in text.
bool showsPiece(std::string_view text, std::string_view secret) {
    const std::size_t piece = secret.size() < 4 ? secret.size() : 4;
    for (std::size_t at = 0; at + piece <= secret.size(); ++at) {
        if (text.find(secret.substr(at, piece)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces = fuzz::splitPieces(data, size, fuzz::Quoting::Escape);
    const std::string why = pieces[0];
    std::vector<std::string> secrets;
    for (std::size_t i = 1; i < pieces.size() && i <= 2; ++i) {
        if (!pieces[i].empty()) {
            secrets.push_back(pieces[i]);
        }
    }
    const std::string line = create_project::causeLine(why, secrets);
    const std::string_view prefix = "create_project: ";
    fuzz::require(line.rfind(prefix, 0) == 0, "the line lacks its prefix", line);
    fuzz::require(line.back() == '\n', "the line does not end in a line feed", line);
    const std::string_view shown =
        std::string_view(line).substr(prefix.size(), line.size() - prefix.size() - 1);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::require(byte >= 0x20 && byte != 0x7F, "a control byte in the cause", line);
    }
    for (const std::string& secret : secrets) {
        fuzz::require(!showsPiece(shown, secret), "a piece of a secret is shown", line);
    }
    if (secrets.empty()) {
        fuzz::require(shown.size() >= why.size(), "a cause without secrets lost bytes", line);
    }
    return 0;
}
