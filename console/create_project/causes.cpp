#include "create_project/causes.hpp"

#include <algorithm>
#include <cstddef>

#include "messages/messages.hpp"
#include "tool/escape_controls.hpp"

namespace create_project {
namespace {

// Pieces of a secret at least this long are hidden wherever they stand, so that neither a
// secret cut short nor the host or user name it holds, repeated by the server, shows part
// of it. A shorter secret is hidden where it stands as a whole word: the server's words
// hold every letter, and a password of one of them must not take the words apart.
constexpr std::size_t kShortestPiece = 4;

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the size bytes at text[at] stand as a word: no ASCII letter or digit beside them.
bool standsAlone(std::string_view text, std::size_t at, std::size_t size) {
    return (at == 0 || !isAsciiLetterOrDigit(text[at - 1])) &&
           (at + size == text.size() || !isAsciiLetterOrDigit(text[at + size]));
}

// Whether the bytes of text from at, as many as a piece of secret has, are to be hidden.
bool isPieceAt(std::string_view text, std::size_t at, std::string_view secret) {
    if (secret.size() < kShortestPiece) {
        return text.substr(at, secret.size()) == secret && standsAlone(text, at, secret.size());
    }
    return secret.find(text.substr(at, kShortestPiece)) != std::string_view::npos;
}

// Marks the bytes of text that belong to a secret or to a piece of one.
void markSecret(std::string_view text, std::string_view secret, std::vector<bool>& marked) {
    const std::size_t piece = std::min(secret.size(), kShortestPiece);
    for (std::size_t at = 0; at + piece <= text.size(); ++at) {
        if (isPieceAt(text, at, secret)) {
            std::fill(marked.begin() + static_cast<std::ptrdiff_t>(at),
                      marked.begin() + static_cast<std::ptrdiff_t>(at + piece), true);
        }
    }
}

// Which bytes of text belong to a secret or to a piece of one.
std::vector<bool> secretBytes(std::string_view text, const std::vector<std::string>& secrets) {
    std::vector<bool> marked(text.size(), false);
    for (const std::string& secret : secrets) {
        markSecret(text, secret, marked);
    }
    return marked;
}

// The text with each run of bytes that belong to a secret written as kHidden.
std::string hidden(std::string_view text, const std::vector<std::string>& secrets) {
    const std::vector<bool> marked = secretBytes(text, secrets);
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

bool showsSecret(std::string_view text, const std::vector<std::string>& secrets) {
    const std::vector<bool> marked = secretBytes(text, secrets);
    return std::find(marked.begin(), marked.end(), true) != marked.end();
}

}  // namespace

std::string causeLine(std::string_view why, const std::vector<std::string>& secrets) {
    std::string shown = tool::EscapeControls(hidden(why, secrets));
    // A secret that holds the marker's stars, or a piece that an escape spells out beside
    // the text's own bytes, would still stand in it.
    // Then it is not shown: in words, unless they hold a piece of the password too, else
    // as the marker alone, else (a password of stars) as nothing.
    for (const std::string_view instead :
         {std::string_view("the cause is not shown, as it would show the password"), kHidden,
          std::string_view()}) {
        if (!showsSecret(shown, secrets)) {
            break;
        }
        shown = instead;
    }
    return std::string(messages::kCauseStart) + shown + "\n";
}

std::string warningLine(std::string_view why, const std::vector<std::string>& secrets) {
    return std::string(messages::kWarningStart) +
           causeLine(why, secrets).substr(messages::kCauseStart.size());
}

}  // namespace create_project
