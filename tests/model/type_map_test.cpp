#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/renderer.hpp"
#include "model/type_map.hpp"
#include "support/rendered_model.hpp"

namespace {

using namespace model;
using namespace support;

// The entries are written out by hand, not read from type_map.cpp, so that a wrong entry
// there fails here.
TEST(TypeMap, TypeForMysqlToGoHoldsTheFixedTable) {
    EXPECT_EQ(typeForMysqlToGo.size(), 34u);
    const std::pair<const char*, const char*> hits[] = {
        {"int", "int"},
        {"integer unsigned", "int"},
        {"bigint unsigned", "int"},
        {"bit", "int"},
        {"bool", "bool"},
        {"enum", "string"},
        {"set", "string"},
        {"smallblob", "string"},
        {"varbinary", "string"},
        {"date", "time.Time"},
        {"datetime", "time.Time"},
        {"timestamp", "time.Time"},
        {"decimal", "float64"},
        {"double", "float64"},
        {"float", "float64"},
    };
    for (const auto& [key, value] : hits) {
        EXPECT_EQ(goTypeFor(key), value) << key;
    }
    // Exact bytes only: no case folding, trimming or suffix stripping.
    for (const char* miss : {"DATETIME", "int(11)", "json", "year", "time", "tinyblob", " int",
                             "int ", "bigint  unsigned", ""}) {
        EXPECT_EQ(goTypeFor(miss), "") << miss;
    }
}

// A type outside the map gives a string field (never an embedded one) and no import.
TEST(TypeMap, TypeOutsideTheMapGivesAStringField) {
    const std::string line = fieldLine({"opened", "year", ""});
    // YEAR is a type name to today's xorm only: to the older reader it would be the name.
    EXPECT_EQ(line, "\tOpened    string    `json:\"opened\" xorm:\"YEAR opened\"`    //\n");
    EXPECT_EQ(line.size(), 62u);
    EXPECT_EQ(renderModel("t", {{"opened", "year", ""}}).find("import"), std::string::npos);
    // A column named like its own table or like another model stays a plain field too.
    EXPECT_EQ(renderModel("year", {{"year", "year", ""}, {"user_info", "time", ""}}),
              kHeader +
                  "type Year struct {\n"
                  "\tYear    string    `json:\"year\" xorm:\"YEAR 'year'\"`    //\n"
                  "\tUserInfo    string    `json:\"user_info\" xorm:\"user_info TIME\"`    //\n"
                  "}");
}

}  // namespace
