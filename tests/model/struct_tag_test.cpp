#include <gtest/gtest.h>

#include <string>

#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

TEST(StructTag, JsonNameLowerCaseAndColumnTypeUpperCase) {
    EXPECT_EQ(fieldLine({"Caf\xC3\x89_X", "Varchar", "c"}),
              "\tCaf\xC3\x89X    string    `json:\"caf\xC3\xA9_x\" xorm:\"Caf\xC3\x89_X VARCHAR\"` "
              "   //c\n");
    // One code point for one: "İ" lowers to a plain "i" (no combining dot), "ß" stays "ß"
    // (no "SS"), and "ı" uppers to "I".
    EXPECT_EQ(fieldLine({"\xC4\xB0n_\xC3\x9F", "\xC3\x9F\xC4\xB1t", ""}),
              "\t\xC4\xB0n\xC3\x9F    string    `json:\"in_\xC3\x9F\" xorm:\"\xC3\x9FIT "
              "\xC4\xB0n_\xC3\x9F\"`    //\n");
}

// A backquote would end a raw literal: wherever the tag holds one, from the name or from the
// data type, the tag is an interpreted literal.
TEST(StructTag, BackquoteAnywhereGivesAnInterpretedTag) {
    EXPECT_EQ(fieldLine({"a`b", "int", ""}),
              "\tA_b    int    \"json:\\\"a_b\\\" xorm:\\\"a`b INT\\\"\"    //\n");
    EXPECT_EQ(fieldLine({"a", "x`y", ""}),
              "\tA    string    \"json:\\\"a\\\" xorm:\\\"X`Y a\\\"\"    //\n");
}

}  // namespace
