// What counts as a model in gofmt's layout: only a text that reads as one of the tool's
// models and comes out of gofmtLayout byte for byte (whether the layout is gofmt's own is
// the Go judge's question, tests/go_judge/gofmt_layout_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "golang/gofmt_layout.hpp"

namespace {

using golang::gofmtLayout;
using golang::inGofmtLayout;

// A model in the renderer's fixed layout (tests/model/renderer_test.cpp holds the renderer
// to it; this layer lies beneath the renderer and takes the text as it comes).
std::string fixedModel() {
    return "package models\n\n"
           "import \"time\"\n\n"
           "type UserInfo struct {\n"
           "\tId    int    `json:\"id\" xorm:\"id BIGINT pk autoincr\"`    //row id\n"
           "\tUserName    string    `json:\"user_name\" xorm:\"user_name VARCHAR\"`    //login\n"
           "\tAt    time.Time    `json:\"at\" xorm:\"at DATE\"`    //\n"
           "}";
}

// The gofmt layout with the first occurrence of from replaced by to.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = gofmtLayout(fixedModel()).value();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The expected text is what gofmt 1.19 printed for the fixed text.
TEST(GofmtLayout, LaysOutTheFixedTextInAlignedColumns) {
    EXPECT_EQ(gofmtLayout(fixedModel()),
              "package models\n\n"
              "import \"time\"\n\n"
              "type UserInfo struct {\n"
              "\tId       int       `json:\"id\" xorm:\"id BIGINT pk autoincr\"`    //row id\n"
              "\tUserName string    `json:\"user_name\" xorm:\"user_name VARCHAR\"` //login\n"
              "\tAt       time.Time `json:\"at\" xorm:\"at DATE\"`                  //\n"
              "}\n");
    EXPECT_EQ(gofmtLayout("package models\ntype Empty struct {\n}"),
              "package models\n\ntype Empty struct {\n}\n");
}

TEST(GofmtLayout, OnlyGofmtsLayoutOfAModelIsOne) {
    const std::string fixed = fixedModel();
    const std::string layout = gofmtLayout(fixed).value();
    const struct {
        const char* name;
        std::string text;
        bool isOne;
    } cases[] = {
        {"gofmt's layout", layout, true},
        {"the fixed layout", fixed, false},
        {"no final line feed", layout.substr(0, layout.size() - 1), false},
        {"a blank more in a column", edited("Id       int", "Id        int"), false},
        {"a blank line between fields", edited("\n\tAt", "\n\n\tAt"), false},
        {"a comment added by hand", edited("}\n", "\t// hand-written\n}\n"), false},
        {"a field without a comment", edited(" //login", ""), false},
        {"white space at the end of a comment", edited("//row id", "//row id "), false},
        {"another package", edited("package models", "package model"), false},
        {"a method beside the struct",
         layout + "\nfunc (UserInfo) TableName() string { return \"u\" }\n", false},
        // An interpreted literal of the raw tag's width, with an escape Go has not.
        {"a tag Go's scanner refuses",
         edited("`json:\"id\" xorm:\"id BIGINT pk autoincr\"`",
                "\"\\q" + std::string(36, 'x') + "\""),
         false},
        {"a name that is no identifier", edited("\tId       int", "\t1d       int"), false},
        {"bad UTF-8 in a comment", edited("//login", "//log\xFF"), false},
        {"a build constraint as a comment", edited("//login", "//go:build x"), false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inGofmtLayout(c.text), c.isOne) << c.name << ":\n" << c.text;
    }
}

TEST(GofmtLayout, DeclinesWhatIsNoModelOfTheRenderer) {
    for (const std::string& text :
         {std::string(), std::string("package models\n"),
          std::string("package main\ntype X struct {\n}"), fixedModel() + "\n// more"}) {
        EXPECT_EQ(gofmtLayout(text), std::nullopt) << text;
    }
}

}  // namespace
