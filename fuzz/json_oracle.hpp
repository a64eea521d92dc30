#pragma once
// A second, independent JSON syntax checker, written differently from the settings reader on
// purpose (a tokenizer feeding an LL(1) parser with a symbol stack, a table-driven number
// automaton), so that a fault in one does not hide in the other. It answers only "valid or
// not", with the same limit of 10 000 nested containers. Bytes >= 0x80 inside strings are
// accepted whatever they form, as the settings reader accepts them (they are replaced there).
#include <cstddef>
#include <string_view>
#include <vector>

namespace fuzz {

class JsonOracle {
  public:
    static bool valid(std::string_view text) { return JsonOracle(text).run(); }

  private:
    enum class Tok { LBrace, RBrace, LBracket, RBracket, Colon, Comma, String, Scalar, End, Bad };
    enum class Sym { Value, ObjectRest, ArrayRest };

    explicit JsonOracle(std::string_view text) : t_(text) {}

    Tok lex() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) {
            ++p_;
        }
        if (p_ == t_.size()) {
            return Tok::End;
        }
        const char c = t_[p_];
        switch (c) {
            case '{':
                ++p_;
                return Tok::LBrace;
            case '}':
                ++p_;
                return Tok::RBrace;
            case '[':
                ++p_;
                return Tok::LBracket;
            case ']':
                ++p_;
                return Tok::RBracket;
            case ':':
                ++p_;
                return Tok::Colon;
            case ',':
                ++p_;
                return Tok::Comma;
            case '"':
                return lexString();
            case 't':
                return lexWord("true");
            case 'f':
                return lexWord("false");
            case 'n':
                return lexWord("null");
            default:
                return lexNumber();
        }
    }

    Tok lexWord(std::string_view word) {
        if (t_.substr(p_, word.size()) != word) {
            return Tok::Bad;
        }
        p_ += word.size();
        return Tok::Scalar;
    }

    static bool isHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    Tok lexString() {
        for (++p_; p_ < t_.size(); ++p_) {
            const auto c = static_cast<unsigned char>(t_[p_]);
            if (c == '"') {
                ++p_;
                return Tok::String;
            }
            if (c < 0x20) {
                return Tok::Bad;
            }
            if (c == '\\') {
                if (++p_ == t_.size()) {
                    return Tok::Bad;
                }
                const char e = t_[p_];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (++p_ == t_.size() || !isHex(t_[p_])) {
                            return Tok::Bad;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return Tok::Bad;
                }
            }
        }
        return Tok::Bad;
    }

    // States: 0 start, 1 after "-", 2 a leading "0", 3 integer digits, 4 after ".",
    // 5 fraction digits, 6 after "e", 7 after the exponent's sign, 8 exponent digits.
    // Accepting: 2, 3, 5, 8. Characters: 0 "0", 1 "1"-"9", 2 "-", 3 "+", 4 ".", 5 "e"/"E".
    Tok lexNumber() {
        static constexpr int kNext[9][6] = {
            {2, 3, 1, -1, -1, -1}, {2, 3, -1, -1, -1, -1}, {-1, -1, -1, -1, 4, 6},
            {3, 3, -1, -1, 4, 6},  {5, 5, -1, -1, -1, -1}, {5, 5, -1, -1, -1, 6},
            {8, 8, 7, 7, -1, -1},  {8, 8, -1, -1, -1, -1}, {8, 8, -1, -1, -1, -1}};
        int state = 0;
        const std::size_t start = p_;
        for (; p_ < t_.size(); ++p_) {
            const char c = t_[p_];
            int kind = -1;
            if (c == '0') {
                kind = 0;
            } else if (c >= '1' && c <= '9') {
                kind = 1;
            } else if (c == '-') {
                kind = 2;
            } else if (c == '+') {
                kind = 3;
            } else if (c == '.') {
                kind = 4;
            } else if (c == 'e' || c == 'E') {
                kind = 5;
            }
            if (kind < 0) {
                break;  // the number ends; what follows is the next token's business
            }
            state = kNext[state][kind];
            if (state < 0) {
                return Tok::Bad;  // two numbers never touch in valid JSON
            }
        }
        if (p_ == start) {
            return Tok::Bad;
        }
        return state == 2 || state == 3 || state == 5 || state == 8 ? Tok::Scalar : Tok::Bad;
    }

    // Opens a container at the current depth; false past the limit.
    bool open() { return ++openCount_ <= 10000; }

    bool run() {
        std::vector<Sym> stack{Sym::Value};
        while (!stack.empty()) {
            const Sym sym = stack.back();
            stack.pop_back();
            Tok tok = lex();
            if (sym == Sym::ObjectRest || sym == Sym::ArrayRest) {
                const Tok close = sym == Sym::ObjectRest ? Tok::RBrace : Tok::RBracket;
                if (tok == close) {
                    --openCount_;
                    continue;
                }
                if (tok != Tok::Comma) {
                    return false;
                }
                stack.push_back(sym);
                if (sym == Sym::ObjectRest && !(lex() == Tok::String && lex() == Tok::Colon)) {
                    return false;
                }
                stack.push_back(Sym::Value);
                continue;
            }
            // Sym::Value
            if (tok == Tok::String || tok == Tok::Scalar) {
                continue;
            }
            if (tok != Tok::LBrace && tok != Tok::LBracket) {
                return false;
            }
            if (!open()) {
                return false;
            }
            const bool object = tok == Tok::LBrace;
            const std::size_t mark = p_;
            tok = lex();
            if (tok == (object ? Tok::RBrace : Tok::RBracket)) {
                --openCount_;
                continue;
            }
            stack.push_back(object ? Sym::ObjectRest : Sym::ArrayRest);
            if (object) {
                if (!(tok == Tok::String && lex() == Tok::Colon)) {
                    return false;
                }
            } else {
                p_ = mark;  // the token belongs to the first element: read it again
            }
            stack.push_back(Sym::Value);
        }
        return lex() == Tok::End;
    }

    std::string_view t_;
    std::size_t p_ = 0;
    int openCount_ = 0;
};

}  // namespace fuzz
