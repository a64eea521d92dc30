#include <gtest/gtest.h>

#include <string>

#include "model/renderer.hpp"
#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

TEST(XormTag, KeyColumnsByUnicodeUpperCase) {
    const std::string keyEnd = " pk autoincr\"`    //";
    for (const std::string name : {"id", "Id", "iD", "ID",
                                   "\xC4\xB1"
                                   "d"}) {
        EXPECT_NE(fieldLine({name, "int", ""}).find(keyEnd), std::string::npos) << name;
    }
    // "İ" is its own simple upper case: only a lower-case comparison would call "İD" a key.
    for (const std::string name : {"ids", "user_id", "i", "", "i d", "idd",
                                   "\xC4\xB0"
                                   "D"}) {
        const std::string line = fieldLine({name, "int", ""});
        EXPECT_EQ(line.find("pk autoincr"), std::string::npos) << name;
        EXPECT_NE(line.find("\"`    //"), std::string::npos) << name;
    }
    // Every key column of a table gets the key tag end.
    const std::string two = renderModel("t", {{"id", "int", ""}, {"ID", "int", ""}});
    EXPECT_NE(two.find(keyEnd), two.rfind(keyEnd));
}

// xorm takes a keyword or type name in any letter case as such, splits at blanks, commas
// and parentheses, trims the tag's ends, and takes every other token as the name, the
// last one winning: the name is quoted, or put after a type xorm does not know.
TEST(XormTag, NamesTheExactColumn) {
    struct Case {
        Column column;
        std::string xorm;
    };
    const Case cases[] = {
        {{"user_name", "varchar", ""}, "user_name VARCHAR"},
        {{"versions", "int", ""}, "versions INT"},
        {{"version", "int", ""}, "'version' INT"},
        {{"Created", "datetime", ""}, "'Created' DATETIME"},
        {{"default", "int", ""}, "'default' INT"},
        {{"uuid", "uuid", ""}, "'uuid' UUID"},
        {{"<-", "int", ""}, "'<-' INT"},
        // Simple upper case: "ſ" is "S" and "ı" is "I" to xorm too.
        {{"\xC5\xBF"
          "et",
          "int", ""},
         "'\xC5\xBF"
         "et' INT"},
        {{"\xC4\xB1"
          "ndex",
          "int", ""},
         "'\xC4\xB1"
         "ndex' INT"},
        {{"a b", "int", ""}, "'a b' INT"},
        {{"a,b", "int", ""}, "'a,b' INT"},
        {{"f(x)", "int", ""}, "'f(x)' INT"},
        {{"\xC2\xA0lead", "int", ""}, "'\xC2\xA0lead' INT"},
        {{"-", "", ""}, "'-' "},
        // Inside an open parenthesis a blank splits nothing: such a name goes last.
        {{"f(x", "int", ""}, "INT 'f(x'"},
        // A type xorm does not know would be read as the name: the name comes after it.
        {{"loc", "point", ""}, "POINT loc"},
        {{"version", "inet6", ""}, "INET6 'version'"},
        {{"id", "geometry", ""}, "GEOMETRY id pk autoincr"},
        {{"c", "bigint unsigned", ""}, "BIGINT UNSIGNED c"},
        // A type that would change how xorm reads the rest is left out.
        {{"c", "not null", ""}, "c"},
        {{"c", "enum('a')", ""}, "c"},
        // No quoting can carry a single quote: xorm is told to leave the field alone.
        {{"it's", "int", ""}, "-"},
        // The older reader takes a first token beginning with EXTENDS as an embedded struct.
        {{"extends_from", "varchar", ""}, "'extends_from' VARCHAR"},
        {{"ExtendsTo", "int", ""}, "'ExtendsTo' INT"},
        {{"eXtEnDs", "point", ""}, "POINT 'eXtEnDs'"},
        {{"extend_s", "int", ""}, "extend_s INT"},
        {{"extendo", "int", ""}, "extendo INT"},
        // It trims every token: white space at a name's end is quoted also before a type,
        // and after a type xorm does not know, where the whole tag's end is trimmed too.
        {{"loc\t", "int", ""}, "'loc\\t' INT"},
        {{"loc\t", "point", ""}, "POINT 'loc\\t'"},
        {{"loc\r", "point", ""}, "POINT 'loc\\r'"},
        {{"loc\xE3\x80\x80", "point", ""}, "POINT 'loc\xE3\x80\x80'"},
        // A type only today's reader knows would be the name to the older one.
        {{"opened", "year", ""}, "YEAR opened"},
        {{"flag", "boolean", ""}, "BOOLEAN flag"},
        // A type word the older reader, trimming it, takes as a keyword, as "-" or as an
        // embedded struct is left out.
        {{"c", "default\t", ""}, "c"},
        {{"c", "-", ""}, "c"},
        {{"c", "int -\t", ""}, "c"},
        {{"c", "extendsion", ""}, "c"},
        {{"c", "point\t", ""}, "POINT\\t c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tagValue(fieldLine(c.column), "xorm"), c.xorm) << c.column.name;
    }
}

}  // namespace
