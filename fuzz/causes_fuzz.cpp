// The cause line on arbitrary text and secrets: whatever the text repeats, the line is one
// line with the command's prefix, no control character stands raw in it, no form of a secret
// stands in what follows the prefix (the secret, or a form the server prints of it, as the
// line escapes it; a shorter one of ASCII letters and digits only where it stands as a word;
// nor a beginning of one before the server's mark of a cut, or an ending after it), and a
// text that holds none and offers no place of a cut comes back only escaped. Checked here by
// brute force, apart from the way the code marks what it hides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "create_project/causes.hpp"
#include "create_project/server_forms.hpp"
#include "harness.hpp"
#include "tool/escape_controls.hpp"
#include "tool/utf8.hpp"

namespace {

bool isWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isWordLike(std::string_view text) {
    for (const char c : text) {
        if (!isWordByte(c)) {
            return false;
        }
    }
    return true;
}

// Whether form stands in text: anywhere, or as a word of its own when it is shorter than
// four bytes of letters and digits.
bool showsForm(std::string_view text, std::string_view form) {
    const bool wordOnly = form.size() < 4 && isWordLike(form);
    for (std::size_t at = text.find(form); at != std::string_view::npos;
         at = text.find(form, at + 1)) {
        const std::size_t end = at + form.size();
        if (!wordOnly || ((at == 0 || !isWordByte(text[at - 1])) &&
                          (end == text.size() || !isWordByte(text[end])))) {
            return true;
        }
    }
    return false;
}

// Whether a beginning of form ends just before a mark of a cut, or an ending of it begins
// just after one.
bool showsPieceAtACut(std::string_view text, std::string_view form) {
    for (std::size_t at = text.find("..."); at != std::string_view::npos;
         at = text.find("...", at + 1)) {
        for (std::size_t size = 1; size <= form.size(); ++size) {
            if ((size <= at && text.substr(at - size, size) == form.substr(0, size)) ||
                text.substr(at + 3, size) == form.substr(form.size() - size)) {
                return true;
            }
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
    std::vector<std::string> forms;
    for (std::size_t i = 1; i < pieces.size() && i <= 2; ++i) {
        if (pieces[i].empty()) {
            continue;
        }
        secrets.push_back(pieces[i]);
        forms.push_back(tool::EscapeControls(pieces[i]));
        for (const std::string& form : create_project::serverForms(pieces[i])) {
            forms.push_back(tool::EscapeControls(form));
        }
    }
    const std::string line = create_project::causeLine(why, secrets);
    const std::string_view prefix = "create_project: ";
    fuzz::require(line.rfind(prefix, 0) == 0, "the line lacks its prefix", line);
    fuzz::require(line.back() == '\n', "the line does not end in a line feed", line);
    const std::string_view shown =
        std::string_view(line).substr(prefix.size(), line.size() - prefix.size() - 1);
    fuzz::require(!holdsControl(shown), "a control character in the cause", line);
    const std::string escaped = tool::EscapeControls(why);
    bool showsNone = true;
    for (const std::string& form : forms) {
        fuzz::require(!showsForm(shown, form), "a form of a secret is shown", line);
        fuzz::require(!showsPieceAtACut(shown, form), "a piece of a secret at a cut", line);
        showsNone = showsNone && !showsForm(escaped, form);
    }
    // Nothing is hidden that the rule does not ask for: a text without a form of a secret,
    // and without a place where a server may have cut it (a quote, a mark, the length of a
    // message it cuts), comes back as it was, its control characters escaped.
    const bool mayHoldACut = escaped.find('\'') != std::string::npos ||
                             escaped.find("...") != std::string::npos || escaped.size() >= 500;
    if (showsNone && !mayHoldACut) {
        fuzz::require(shown == escaped, "a cause that shows no secret was changed", line);
    }
    return 0;
}
