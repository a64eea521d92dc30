#include "tool/frame_name.hpp"

namespace tool {
namespace {

constexpr std::string_view kOperator = "operator";

// Whether an identifier "operator" begins at text[at].
bool operatorAt(std::string_view text, std::size_t at) {
    if (text.substr(at, kOperator.size()) != kOperator) {
        return false;
    }
    const bool startsWord = at == 0 || text[at - 1] == ':' || text[at - 1] == ' ';
    const std::size_t after = at + kOperator.size();
    const char next = after < text.size() ? text[after] : '(';
    const bool endsWord = !(next == '_' || (next >= '0' && next <= '9') ||
                            (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'));
    return startsWord && endsWord;
}

// The text without the qualifiers after its parameter list (" const", " &&", " noexcept").
std::string_view withoutQualifiers(std::string_view text) {
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view word : {" const", " volatile", " noexcept", " &&", " &"}) {
            if (text.ends_with(word)) {
                text.remove_suffix(word.size());
                cut = true;
            }
        }
    }
    return text;
}

// The end of the name: where the function's own parameter list begins, the last
// parenthesis of the text that nothing but qualifiers follows. A lambda's name ends in
// ">", and a bare name has none: then the whole text.
std::size_t nameEnd(std::string_view text) {
    const std::string_view named = withoutQualifiers(text);
    if (!named.ends_with(')')) {
        return text.size();
    }
    int depth = 0;
    for (std::size_t at = named.size(); at-- > 0;) {
        depth += named[at] == ')' ? 1 : named[at] == '(' ? -1 : 0;
        if (depth == 0) {
            return at;
        }
    }
    return text.size();
}

// Where the name begins: after the last blank outside brackets, which ends the return type
// and the storage class. Blanks after "operator" belong to the name (operator bool).
std::size_t nameStart(std::string_view text) {
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (depth == 0 && operatorAt(text, at)) {
            break;
        }
        depth += c == '<' || c == '(' ? 1 : c == '>' || c == ')' ? -1 : 0;
        if (depth == 0 && c == ' ') {
            start = at + 1;
        }
    }
    return start;
}

// Appends bytes to a buffer of fixed size, dropping what does not fit.
class FixedText {
  public:
    explicit FixedText(char (&out)[kLongestFrameName]) : out_(out) {}
    void add(char c) {
        if (size_ < kLongestFrameName) {
            out_[size_++] = c;
        }
    }
    void add(std::string_view text) {
        for (const char c : text) {
            add(c);
        }
    }
    std::string_view text() const { return {out_, size_}; }

  private:
    char (&out_)[kLongestFrameName];
    std::size_t size_ = 0;
};

// The index just past the bracket that closes the one at text[at].
std::size_t pastClosing(std::string_view text, std::size_t at) {
    int depth = 0;
    for (; at < text.size(); ++at) {
        depth += text[at] == '<' || text[at] == '('   ? 1
                 : text[at] == '>' || text[at] == ')' ? -1
                                                      : 0;
        if (depth == 0) {
            return at + 1;
        }
    }
    return text.size();
}

}  // namespace

std::string_view FrameName(std::string_view compilerName, char (&out)[kLongestFrameName]) {
    // g++ names the template arguments of a template's function after its signature.
    std::string_view text = compilerName.substr(0, compilerName.find(" [with "));
    text = text.substr(0, nameEnd(text));
    text.remove_prefix(nameStart(text));
    FixedText name(out);
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (operatorAt(text, at)) {
            name.add(text.substr(at));  // the operator's own spelling: <, (), bool
            break;
        }
        const bool bracket = c == '<' || c == '(';
        if (bracket && (at == 0 || text[at - 1] == ':')) {
            // A name the compiler makes up, such as <lambda(int)> or (anonymous namespace):
            // a lambda without its parameters.
            const std::size_t end = pastClosing(text, at);
            const std::string_view made = text.substr(at, end - at);
            if (const std::size_t parameters = made.find('(', 1);
                c == '<' && parameters != std::string_view::npos) {
                name.add(made.substr(0, parameters));
                name.add('>');
            } else {
                name.add(made);
            }
            at = end;
        } else if (bracket) {
            at = pastClosing(text, at);  // template arguments, an enclosing function's parameters
        } else {
            name.add(c);
            ++at;
        }
    }
    return name.text();
}

}  // namespace tool
