#include <gtest/gtest.h>

#include <string>

#include "model/camel_case.hpp"

namespace {

using namespace model;

struct CamelCase {
    std::string input;
    std::string expected;
};

TEST(CamelCase, ConvertsSegmentByFirstCodePoint) {
    const std::string fffd = "\xEF\xBF\xBD";
    const CamelCase cases[] = {
        {"", ""},
        {"user", "User"},
        {"user_name", "UserName"},
        {"a_b_c", "ABC"},
        {"zip_zone", "ZipZone"},
        {"order2_item", "Order2Item"},
        {"userName", "UserName"},
        {"user_nAME", "UserNAME"},
        {"user name_x", "User nameX"},
        {"caf\xC3\xA9_menu", "Caf\xC3\xA9Menu"},
        {"ab\xFF"
         "c",
         "Ab" + fffd + "c"},
        // A first code point other than a to z gets its simple upper case, or stays.
        {"ID", "ID"},
        {"Id", "Id"},
        {"2nd_col", "2ndCol"},
        {"-x_+y", "-x+y"},
        {" name", " name"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // été -> Été
        {"\xC4\xB1"
         "d",
         "Id"},  // ı -> I
        {"\xC3\x9F"
         "x",
         "\xC3\x9F"
         "x"},                                                      // ß has no simple capital
        {"\xE6\x96\xB0_\xE5\x90\x8D", "\xE6\x96\xB0\xE5\x90\x8D"},  // 新_名
        // A digraph letter gets its capital, not its title case: "ǆ" gives "Ǆ", never "ǅ".
        {"\xC7\x86ungla", "\xC7\x84ungla"},
        {"a_\xC7\x86"
         "b",
         "A\xC7\x84"
         "b"},
        {"\xFF"
         "ab",
         fffd + "ab"},
        // Empty segments are dropped.
        {"_id", "Id"},
        {"id_", "Id"},
        {"a__b", "AB"},
        {"_", ""},
        {"__", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringToCamel(c.input), c.expected) << "input: " << c.input;
    }
}

}  // namespace
