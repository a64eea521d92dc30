#include "create_project/causes.hpp"

#include <algorithm>
#include <cstddef>

#include "create_project/server_forms.hpp"
#include "messages/messages.hpp"
#include "tool/escape_controls.hpp"

namespace create_project {
namespace {

// A secret shorter than this, made of ASCII letters and digits alone, is hidden only where
// it stands as a word: the server's words hold every letter, and a password of one of them
// must not take the words apart.
constexpr std::size_t kShortestPiece = 4;

// A server message this long may have been cut short: Connector/C keeps 511 bytes of it, the
// server as many, less an escape or a character that no longer fitted, and the cause holds
// the command's own words before it and its error number after it.
constexpr std::size_t kLongMessage = 500;

// A quoted name this long may have been cut short without a mark: Connector/C keeps 100 bytes
// of a host name, the server 128 characters of a user name.
constexpr std::size_t kLongName = 100;

// The mark with which the server ends a name it cut short.
constexpr std::string_view kCutMark = "...";

// Where Connector/C's message ends and the command's " (error N)" begins.
constexpr std::string_view kErrorNumber = " (error ";

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isWordLike(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

// Whether the size bytes at text[at] stand as a word: no ASCII letter or digit beside them.
bool standsAlone(std::string_view text, std::size_t at, std::size_t size) {
    return (at == 0 || !isAsciiLetterOrDigit(text[at - 1])) &&
           (at + size == text.size() || !isAsciiLetterOrDigit(text[at + size]));
}

// Each form of the secrets as a cause line shows it: the secret itself and as the server
// repeats it, each with control characters escaped as the line escapes them.
std::vector<std::string> shownForms(const std::vector<std::string>& secrets) {
    std::vector<std::string> forms;
    const auto add = [&forms](std::string_view form) {
        std::string shown = tool::EscapeControls(form);
        if (!shown.empty() && std::find(forms.begin(), forms.end(), shown) == forms.end()) {
            forms.push_back(std::move(shown));
        }
    };
    for (const std::string& secret : secrets) {
        add(secret);
        for (const std::string& form : serverForms(secret)) {
            add(form);
        }
    }
    return forms;
}

// Where a text repeated in the line may have been cut short: the ends of what was kept
// (before the server's mark of a cut, before the close of a long quoted name, where a long
// message of Connector/C's ends) and the starts of what was kept (after a mark, after the
// opening of a long quoted name). A cause begins in the command's own words, and a long one
// without Connector/C's message ends in them: no one cut those.
struct Cuts {
    std::vector<std::size_t> ends;
    std::vector<std::size_t> starts;
};

Cuts cutsIn(std::string_view text) {
    Cuts cuts;
    for (std::size_t at = text.find(kCutMark); at != std::string_view::npos;
         at = text.find(kCutMark, at + 1)) {
        cuts.ends.push_back(at);
        cuts.starts.push_back(at + kCutMark.size());
    }
    for (std::size_t at = text.find(kErrorNumber, kLongMessage); at != std::string_view::npos;
         at = text.find(kErrorNumber, at + 1)) {
        cuts.ends.push_back(at);
    }
    std::size_t previous = 0;  // where the text after the last quote begins
    for (std::size_t quote = text.find('\''); quote != std::string_view::npos;
         quote = text.find('\'', quote + 1)) {
        if (quote - previous >= kLongName) {
            cuts.ends.push_back(quote);
        }
        const std::size_t next = std::min(text.find('\'', quote + 1), text.size());
        if (next - (quote + 1) >= kLongName) {
            cuts.starts.push_back(quote + 1);
        }
        previous = quote + 1;
    }
    return cuts;
}

void mark(std::vector<bool>& marked, std::size_t from, std::size_t to) {
    std::fill(marked.begin() + static_cast<std::ptrdiff_t>(from),
              marked.begin() + static_cast<std::ptrdiff_t>(to), true);
}

// Marks each whole form in text, and the longest piece of one that a cut left: a beginning
// of it that ends where the text was cut, an ending of it that starts there.
void markForm(std::string_view text, std::string_view form, const Cuts& cuts,
              std::vector<bool>& marked) {
    const bool wordOnly = form.size() < kShortestPiece && isWordLike(form);
    for (std::size_t at = text.find(form); at != std::string_view::npos;
         at = text.find(form, at + 1)) {
        if (!wordOnly || standsAlone(text, at, form.size())) {
            mark(marked, at, at + form.size());
        }
    }
    for (const std::size_t end : cuts.ends) {
        for (std::size_t size = std::min(form.size(), end); size > 0; --size) {
            if (text.substr(end - size, size) == form.substr(0, size)) {
                mark(marked, end - size, end);
                break;
            }
        }
    }
    for (const std::size_t start : cuts.starts) {
        for (std::size_t size = std::min(form.size(), text.size() - start); size > 0; --size) {
            if (text.substr(start, size) == form.substr(form.size() - size)) {
                mark(marked, start, start + size);
                break;
            }
        }
    }
}

// Which bytes of text show a form of a secret.
std::vector<bool> secretBytes(std::string_view text, const std::vector<std::string>& forms) {
    std::vector<bool> marked(text.size(), false);
    const Cuts cuts = cutsIn(text);
    for (const std::string& form : forms) {
        markForm(text, form, cuts, marked);
    }
    return marked;
}

// The text with each run of bytes that show a secret written as kHidden.
std::string hidden(std::string_view text, const std::vector<std::string>& forms) {
    const std::vector<bool> marked = secretBytes(text, forms);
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

bool showsSecret(std::string_view text, const std::vector<std::string>& forms) {
    const std::vector<bool> marked = secretBytes(text, forms);
    return std::find(marked.begin(), marked.end(), true) != marked.end();
}

}  // namespace

std::string causeLine(std::string_view why, const std::vector<std::string>& secrets) {
    // Hidden as shown, escapes included, so that a form the escaping makes is hidden too.
    const std::vector<std::string> forms = shownForms(secrets);
    std::string shown = hidden(tool::EscapeControls(why), forms);
    // A secret that holds the marker's stars would still stand in it, joined by them.
    // Then it is not shown: in words, unless they hold a form of the password too, else
    // as the marker alone, else (a password of stars) as nothing.
    for (const std::string_view instead :
         {std::string_view("the cause is not shown, as it would show the password"), kHidden,
          std::string_view()}) {
        if (!showsSecret(shown, forms)) {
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
