// Go's own scanner (go/scanner, tests/go_judge/tokens) judges the comparison that spares a
// reformatted model: for random texts made of Go's tokens and of what Go refuses, joined
// with every kind of white space or none, and for their variants (spaced anew, one byte
// edited, a line feed or a byte-order mark added), sameGoTokens must say what Go's scanner
// says of each pair. CP_TOKENS_SEED=S draws another set of texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "go_judge/judge_support.hpp"
#include "golang/go_tokens.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"

namespace {

using Pieces = std::vector<std::string_view>;

const Pieces kPieces = {
    // identifiers and every keyword
    "a", "Id", "x_1", "_", "\xE5\x90\x8D", "\xC7\x85x", "a\xD9\xA3", "\xD9\xA3", "\xEA\x9F\x80",
    "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough", "for",
    "func", "go", "goto", "if", "import", "interface", "map", "package", "range", "return",
    "select", "struct", "switch", "type", "var", "models", "time",
    // numbers, good and bad
    "0", "42", "017", "08", "08.5", "089i", "0x1F", "0X_1f", "0x", "0x1.8p3", "0x1.0", "0b101",
    "0b12", "0o17", "0o1.5", "1_000", "1__0", "1_", "1.5", ".5", "1.", "1e10", "1E+3", "1e",
    "1e+_1", "0x1p-2", "3i", "1.5i", "0_x", ".", "e", "p", "+", "-", "_1",
    // strings, raw strings and runes, good and bad
    "\"\"", "\"a b\"", "\"\\\"q\\\"\"", "\"\\x41\\u00e9\\U0001F600\\101\\n\"", "\"\\q\"",
    "\"\\400\"", "\"\\uD800\"", "\"\\x4\"", "\"\\'\"", "\"", "\"a\nb\"", "`raw`", "`a\"b\\`",
    "`multi\nline`", "`a\rb`", "`", "`json:\"id\" xorm:\"id BIGINT pk autoincr\"`", "'a'", "'\\''",
    "'\\n'", "'\xE4\xB8\xAD'", "'\\x7f'", "'\\u12e4'", "'\\377'", "'\\\"'", "'ab'", "''", "'",
    // comments
    "//", "//x", "// x", "//x  ", "//\tx\r", "//\xE2\x80\xA8x\xE3\x80\x80", "//x\v\f",
    "//\xC2\xA0x\xC2\x85", "//x\xE2\x80\x8B", "//a b", "//a  b", "//a\rb", "/* c */", "/*c*/",
    "/*\n*/", "/**/", "/*/", "*/", "/* a * / b */", "/*", "//go:generate x", "/*line a.go:1*/",
    "//line a.go:12", "//line :x", "//line a.go:3:0", "/*line a.go:0*/", "/*line :3:4*/",
    "/*line a:99999999999999999999:1*/", "/*line a:9999999999999999999:1*/", "//line a:1073741824",
    "//line a:1073741823",
    // operators and delimiters
    "(", ")", "[", "]", "{", "}", ",", ";", ":", ":=", "...", "..", "*", "*=", "/", "/=", "%",
    "%=", "^", "^=", "=", "==", "!", "!=", "+=", "++", "-=", "--", "|", "|=", "||", "&", "&=", "&&",
    "&^", "&^=", "<", "<-", "<=", "<<", "<<=", ">", ">=", ">>", ">>=", "~",
    // what Go refuses outside literals, and bytes it refuses anywhere
    "@", "#", "$", "?", "\\", "\xE2\x82\xAC", std::string_view("\0", 1), "\xEF\xBB\xBF", "\xFF",
    "\xC0\xAF", "\xED\xA0\x80"};

const Pieces kSeparators = {"", " ", " ", " ", "\t", "\n", "\n", "\r\n", "\r", "  \n\n\t", " \t"};

// What a single byte edit puts in.
const Pieces kEdits = {" ", "\n", "\t", "\r", "\"", "`", "'", "/",    "*",           "\\",
                       "_", ".",  "0",  "a",  "e",  "x", "=", "\xFF", "\xEF\xBB\xBF"};

class Draw {
  public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    std::string_view from(const Pieces& pieces) { return pieces[below(pieces.size())]; }

  private:
    std::mt19937_64 random_;
};

struct Text {
    std::vector<std::string_view> pieces;
    std::vector<std::string_view> separators;  // one after each piece
};

Text drawText(Draw& draw) {
    Text text;
    for (std::size_t n = 1 + draw.below(12); n > 0; --n) {
        text.pieces.push_back(draw.from(kPieces));
        text.separators.push_back(draw.from(kSeparators));
    }
    return text;
}

std::string joined(const Text& text) {
    std::string out;
    for (std::size_t i = 0; i < text.pieces.size(); ++i) {
        out += text.pieces[i];
        out += text.separators[i];
    }
    return out;
}

// The same pieces with each separator drawn again, white space kept white space where it
// was.
std::string respaced(const Text& text, Draw& draw) {
    Text again = text;
    for (std::string_view& separator : again.separators) {
        if (!separator.empty()) {
            separator = draw.from(kSeparators);
        }
    }
    return joined(again);
}

std::string edited(std::string text, Draw& draw) {
    const std::size_t at = draw.below(text.size() + 1);
    switch (draw.below(3)) {
        case 0:
            if (at < text.size()) {
                text.erase(at, 1);
                return text;
            }
            [[fallthrough]];
        case 1:
            return text.insert(at, draw.from(kEdits));
        default:
            return text.substr(0, at) + std::string(draw.from(kEdits)) +
                   (at < text.size() ? text.substr(at + 1) : "");
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x" + judge::hex(std::string_view(&c, 1));
        }
    }
    return out;
}

struct Pair {
    std::string a, b;
};

std::vector<Pair> drawPairs(std::uint64_t seed, std::size_t texts) {
    Draw draw(seed);
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < texts; ++i) {
        const Text text = drawText(draw);
        const std::string t = joined(text);
        const std::string e = edited(t, draw);
        pairs.push_back({t, t});
        pairs.push_back({t, respaced(text, draw)});
        pairs.push_back({t, e});
        pairs.push_back({e, e});
        pairs.push_back({t, i % 2 == 0 ? t + "\n" : "\xEF\xBB\xBF" + t});
    }
    return pairs;
}

// Go's verdict per pair, "1" or "0" a line.
std::vector<bool> goVerdicts(const std::vector<Pair>& pairs, const std::string& workDir) {
    std::string lines;
    for (const Pair& p : pairs) {
        lines += judge::hex(p.a) + "\t" + judge::hex(p.b) + "\n";
    }
    support::writeFile(workDir + "/pairs", lines);
    const judge::Outcome run = judge::runGo(
        {"run", CP_TEST_SOURCE_DIR "/go_judge/tokens/main.go", workDir + "/pairs"}, workDir);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<bool> verdicts;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        verdicts.push_back(line == "1");
    }
    return verdicts;
}

TEST(GoJudge, SameGoTokensSaysWhatGosScannerSays) {
    const char* seedText = std::getenv("CP_TOKENS_SEED");
    const std::uint64_t seed = seedText != nullptr ? std::strtoull(seedText, nullptr, 10) : 1;
    const support::ScratchDir work("cp-go-tokens");
    const std::vector<Pair> pairs = drawPairs(seed, 4000);
    const std::vector<bool> go = goVerdicts(pairs, work.path());
    ASSERT_EQ(go.size(), pairs.size());
    std::size_t same = 0, disagreements = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        same += go[i] ? 1 : 0;
        if (golang::sameGoTokens(pairs[i].a, pairs[i].b) != go[i] && ++disagreements <= 20) {
            ADD_FAILURE() << "Go says " << (go[i] ? "the same" : "not the same") << " (seed "
                          << seed << ", pair " << i << "):\n  " << escaped(pairs[i].a) << "\n  "
                          << escaped(pairs[i].b);
        }
    }
    EXPECT_EQ(disagreements, 0u);
    // Both verdicts must be common, or the texts would test little.
    EXPECT_GT(same, pairs.size() / 5);
    EXPECT_GT(pairs.size() - same, pairs.size() / 5);
}

}  // namespace
