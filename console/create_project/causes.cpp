#include "console/create_project/causes.hpp"

#include <algorithm>
#include <cstddef>

#include "console/create_project/dsn.hpp"
#include "internal/tool/hex.hpp"

namespace create_project {
namespace {

// Pieces of a secret at least this long are hidden wherever they stand, so that neither a
// secret cut short nor the host or user name it holds, repeated by the server, shows part
// of it. A shorter secret is hidden where it stands whole.
constexpr std::size_t kShortestPiece = 4;

// Marks the bytes of text that belong to a secret or to a piece of one.
void markSecret(std::string_view text, std::string_view secret, std::vector<bool>& marked) {
    const std::size_t piece = std::min(secret.size(), kShortestPiece);
    for (std::size_t at = 0; at + piece <= text.size(); ++at) {
        if (secret.find(text.substr(at, piece)) != std::string_view::npos) {
            std::fill(marked.begin() + static_cast<std::ptrdiff_t>(at),
                      marked.begin() + static_cast<std::ptrdiff_t>(at + piece), true);
        }
    }
}

// The text with each run of marked bytes written as kHidden.
std::string hidden(std::string_view text, const std::vector<std::string>& secrets) {
    std::vector<bool> marked(text.size(), false);
    for (const std::string& secret : secrets) {
        markSecret(text, secret, marked);
    }
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!marked[at]) {
            out += text[at];
        } else if (at == 0 || !marked[at - 1]) {
            out += kHidden;
        }
    }
    return out;
}

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += tool::HexDigit(byte >> 4);
            out += tool::HexDigit(byte);
        } else {
            out += c;
        }
    }
    return out;
}

bool showsAny(std::string_view text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (text.find(secret) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string causeLine(std::string_view why, const std::vector<std::string>& secrets) {
    std::string shown = oneLine(hidden(why, secrets));
    // A secret made of the marker's stars, or one that an escape spells out, would still
    // stand in the text.
    if (showsAny(shown, secrets)) {
        shown = "the cause is not shown, as it would show the password";
    }
    return "create_project: " + shown + "\n";
}

std::vector<std::string> secretsOf(const Settings& settings) {
    std::vector<std::string> secrets;
    if (!settings.Password.empty()) {
        secrets.push_back(settings.Password);
    }
    const tool::Expected<DataSource> source = parseDsn(formDsn(settings));
    if (source && !source->password.empty() && source->password != settings.Password) {
        secrets.push_back(source->password);
    }
    return secrets;
}

}  // namespace create_project
