#include <gtest/gtest.h>

#include <string>

#include "tool/unicode_case.hpp"

namespace {

struct CaseMapping {
    std::string text;
    std::string upper;
    std::string lower;
    std::string folded;
};

// One code point for one, with no language's rules: "ß" keeps its one letter, "İ" lowers
// to a plain "i", and folding makes the Kelvin sign, "ſ" and "ς" one with "k", "s" and "σ",
// which plain lower-casing does not.
TEST(UnicodeCase, SimpleMappingsOfEachCodePoint) {
    const std::string fffd = "\xEF\xBF\xBD";
    const CaseMapping cases[] = {
        {"User_Name 1", "USER_NAME 1", "user_name 1", "user_name 1"},
        {"\xC3\x9F", "\xC3\x9F", "\xC3\x9F", "\xC3\x9F"},  // ß
        {"\xC4\xB1", "I", "\xC4\xB1", "\xC4\xB1"},         // ı
        {"\xC4\xB0", "\xC4\xB0", "i", "\xC4\xB0"},         // İ
        {"\xE2\x84\xAA", "\xE2\x84\xAA", "k", "k"},        // Kelvin sign
        {"\xC5\xBF", "S", "\xC5\xBF", "s"},                // ſ
        {"\xCF\x82", "\xCE\xA3", "\xCF\x82", "\xCF\x83"},  // ς
        {"\xC7\x85", "\xC7\x84", "\xC7\x86", "\xC7\x86"},  // ǅ
        {"a\xFF"
         "b",
         "A" + fffd + "B", "a" + fffd + "b", "a" + fffd + "b"},  // bad byte
    };
    for (const CaseMapping& c : cases) {
        EXPECT_EQ(tool::MapCase(c.text, tool::Case::Upper), c.upper) << c.text;
        EXPECT_EQ(tool::MapCase(c.text, tool::Case::Lower), c.lower) << c.text;
        EXPECT_EQ(tool::Folded(c.text), c.folded) << c.text;
    }
}

}  // namespace
