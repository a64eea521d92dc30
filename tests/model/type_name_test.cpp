/*
 * Renders models in memory and searches the text for the exported Go identifiers made from table
 * and column names that are awkward or that clash.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/renderer.hpp"

namespace {

using namespace model;

// A digraph's capital ("Ǆ") begins an exported name; its title case ("ǅ") would not, and
// the name would need an "X" before it.
TEST(TypeName, DigraphLetterBeginsTheTypeAndFieldNames) {
    // The literal is split before "b" because the hex escape would otherwise take that letter as a
    // further digit.
    const std::string text = renderModel(
        "\xC7\x86ungla_\xC7\x86"
        "b",
        {{"\xC7\x86ob", "int", ""}});
    EXPECT_NE(text.find("type \xC7\x84ungla\xC7\x84"
                        "b struct {\n\t\xC7\x84ob    int"),
              std::string::npos)
        << text;
}

TEST(TypeName, HostileNamesGiveUniqueExportedIdentifiers) {
    // user_id and userId both give UserId, and the blank and the hyphen both give User_id, so each
    // pair needs a _2.
    const std::string text = renderModel("order items", {{"user_id", "int", ""},
                                                         {"userId", "int", ""},
                                                         {"user id", "int", ""},
                                                         {"user-id", "int", ""}});
    EXPECT_NE(text.find("type Order_items struct {\n"), std::string::npos);
    EXPECT_NE(text.find("\n\tUserId    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUserId_2    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUser_id    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tUser_id_2    int"), std::string::npos);
    // A letter without case cannot begin an exported Go name, so an X goes before it.
    EXPECT_NE(renderModel("\xE6\x96\xB0", {}).find("type X\xE6\x96\xB0 struct"), std::string::npos);
    EXPECT_NE(renderModel("", {}).find("type X struct {\n"), std::string::npos);
}

}  // namespace
