// The forms in which the server repeats a text of the login, as MariaDB 10.11 printed them
// for user and database names (Access denied, Invalid utf8mb3 character string, Incorrect
// database name); a byte that is not UTF-8, which no settings file gives, by the same rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/server_forms.hpp"

namespace {

using create_project::serverForms;

TEST(ServerForms, AsTheServerEscapesIt) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> forms;
    } cases[] = {
        {"printable ASCII has no other form", "cp_test@1:/?", {}},
        {"ESC",
         "abc\x1b"
         "def",
         {"abc\\001Bdef", "abc\\x1Bdef"}},
        {"tab, line feed and carriage return stand raw but by byte",
         "u\tv\nw\rx",
         {"u\\x09v\\x0Aw\\x0Dx"}},
        {"DEL, C1 and a character the server prints",
         "a\x7f"
         "b\xc2\x85"
         "c\xe2\x80\xae"
         "d",
         {"a\\007Fb\\0085c\xe2\x80\xae"
          "d",
          "a\\x7Fb\\xC2\\x85c\\xE2\\x80\\xAEd",
          "a\\007Fb\xc3\x82\\0085c\xc3\xa2\\0080\xc2\xae"
          "d"}},
        {"beyond U+FFFF",
         "u\xf0\x9f\x98\x80v",
         {"u????v", "u\\xF0\\x9F\\x98\\x80v", "u\xc3\xb0\\009F\\0098\\0080v"}},
        {"a byte that is not UTF-8",
         "a\xff"
         "b",
         {"a?b", "a\\xFFb",
          "a\xc3\xbf"
          "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serverForms(c.text), c.forms) << c.name;
    }
}

}  // namespace
