// Outside text in one of the command's lines: what is escaped, in which form, and what stands
// as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/escape_controls.hpp"

namespace {

using namespace std::string_literals;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string escaped;
};

TEST(EscapeControls, ControlCharactersBecomeEscapesAndTheRestStays) {
    const EscapeCase cases[] = {
        {"empty", "", ""},
        {"plain text", "table \"user_info\": gone", "table \"user_info\": gone"},
        {"line feed, carriage return, tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"NUL and the ends of C0", "\0\x01\x1F "s, "\\x00\\x01\\x1f "},
        {"escape sequence", "\x1B[31mred", "\\x1b[31mred"},
        {"DEL, beside the last printable character", "~\x7F", "~\\x7f"},
        {"UTF-8 and a lone byte stand as they are", "\xE6\x95\xB0 \xFF", "\xE6\x95\xB0 \xFF"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(tool::EscapeControls(c.text), c.escaped) << c.name;
    }
}

// The pieces, for a writer that must not allocate: runs of the text itself, and one escape
// per control character, which together make the escaped text.
TEST(EscapeControls, PiecesAreRunsAndSingleEscapes) {
    const std::string text =
        "ab\n\x7F"
        "cd";
    std::vector<std::string> pieces;
    tool::EscapeBuffer buffer;
    for (std::size_t pos = 0; pos < text.size();) {
        pieces.emplace_back(tool::NextEscapedPiece(text, pos, buffer));
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "\\n", "\\x7f", "cd"}));
}

}  // namespace
