#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/renderer.hpp"
#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

using namespace std::string_literals;

// One key per column that encoding/json takes as it stands and vet finds no fault with.
TEST(JsonKeys, OnePerColumn) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{"User_Name", "a b"}, {"user_name", "a b"}},
        {{"a, b"}, {"a_ b"}},
        {{"x,y", "x,z"}, {"x_y", "x_z"}},
        {{"q\"q", "back\\slash", "it's"}, {"q_q", "back_slash", "it_s"}},
        {{"-"}, {"-,"}},
        {{"\xCF\xB4", "\xCE\xB8"}, {"\xCE\xB8", "\xCE\xB8_2"}},      // ϴ beside θ
        {{"\xE1\xBA\x9E", "\xC3\x9F"}, {"\xC3\x9F", "\xC3\x9F_2"}},  // ẞ beside ß
        // A name encoding/json accepts keeps its key against one that was made to fit.
        {{"x,y", "x_y", "X_Y"}, {"x_y_2", "x_y", "x_y_3"}},
    };
    for (const Case& c : cases) {
        std::vector<Column> columns;
        for (const std::string& name : c.names) {
            columns.push_back({name, "int", ""});
        }
        std::vector<std::string> keys;
        const std::string text = renderModel("t", columns);
        for (std::size_t at = text.find("\n\t"); at != std::string::npos;
             at = text.find("\n\t", at + 1)) {
            keys.push_back(tagValue(text.substr(at + 1, text.find('\n', at + 1) - at), "json"));
        }
        EXPECT_EQ(keys, c.keys) << c.names[0];
    }
}

// encoding/json takes a key made of letters, digits, blanks and these signs as it stands:
// each sign keeps its place, inside a name and alone ("-" alone needs a comma after it).
TEST(JsonKeys, KeepEveryAcceptedSign) {
    for (const char sign : std::string_view("!#$%&()*+-./:;<=>?@[]^_{|}~ ")) {
        for (const std::string& name : {"a"s + sign + "b", std::string(1, sign)}) {
            const std::string want = name == "-" ? "-," : name;
            EXPECT_EQ(tagValue(fieldLine({name, "int", ""}), "json"), want) << name;
        }
    }
}

}  // namespace
