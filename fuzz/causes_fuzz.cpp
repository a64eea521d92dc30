// The cause line on arbitrary text and secrets: whatever the text repeats, the line is one
// line with the command's prefix, no control character stands raw in it, and no four bytes
// in a row of a secret (nor a shorter secret whole, where no ASCII letter or digit stands
// beside it) stand in what follows the prefix. Checked here by brute force, apart from the
// way the code marks what it hides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "create_project/causes.hpp"
#include "harness.hpp"
#include "tool/utf8.hpp"

namespace {

bool isWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether secret, shorter than a piece, stands in text as a word of its own.
bool showsShortSecret(std::string_view text, std::string_view secret) {
    for (std::size_t at = text.find(secret); at != std::string_view::npos;
         at = text.find(secret, at + 1)) {
        const std::size_t end = at + secret.size();
        if ((at == 0 || !isWordByte(text[at - 1])) &&
            (end == text.size() || !isWordByte(text[end]))) {
            return true;
        }
    }
    return false;
}

// Whether any piece of secret that the line must not show stands in text.
bool showsPiece(std::string_view text, std::string_view secret) {
    if (secret.size() < 4) {
        return showsShortSecret(text, secret);
    }
    for (std::size_t at = 0; at + 4 <= secret.size(); ++at) {
        if (text.find(secret.substr(at, 4)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Whether text holds a character a line must not show raw: C0, DEL, C1 (as UTF-8), or a
// bidirectional embedding, override or isolate.
bool holdsControl(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = tool::DecodeUtf8(text, pos);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x202A && cp < 0x202F) ||
            (cp >= 0x2066 && cp < 0x206A)) {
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
    fuzz::require(!holdsControl(shown), "a control character in the cause", line);
    bool showsNone = true;
    for (const std::string& secret : secrets) {
        fuzz::require(!showsPiece(shown, secret), "a piece of a secret is shown", line);
        showsNone = showsNone && !showsPiece(why, secret);
    }
    if (secrets.empty()) {
        fuzz::require(shown.size() >= why.size(), "a cause without secrets lost bytes", line);
    }
    // Nothing is hidden that the rule does not ask for: a short secret inside a word stays.
    if (showsNone && !holdsControl(why)) {
        fuzz::require(shown == why, "a cause that shows no secret was changed", line);
    }
    return 0;
}
