// Outside text in one of the command's lines: what is escaped (C0, DEL, C1, the bidirectional
// embeddings, overrides and isolates), in which form, and what stands as it is.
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
        {"C1, its ends and CSI", "\xC2\x80|\xC2\x9B|\xC2\x9F", "\\u0080|\\u009b|\\u009f"},
        {"beside C1: no-break space, a lone continuation byte, a cut sequence",
         "\xC2\xA0|\x9B|\xC2", "\xC2\xA0|\x9B|\xC2"},
        {"bidirectional embeddings and overrides",
         "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
         "\\u202a\\u202b\\u202c\\u202d\\u202e"},
        {"bidirectional isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "\\u2066\\u2067\\u2068\\u2069"},
        {"their neighbours stand", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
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
        "cd\xE2\x80\xAE";
    std::vector<std::string> pieces;
    tool::EscapeBuffer buffer;
    for (std::size_t pos = 0; pos < text.size();) {
        pieces.emplace_back(tool::NextEscapedPiece(text, pos, buffer));
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab", "\\n", "\\x7f", "cd", "\\u202e"}));
}

}  // namespace
