#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "model/renderer.hpp"
#include "support/processor_time.hpp"

namespace {

using namespace model;

// The field names of a rendered struct, in order.
std::vector<std::string> fieldNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at)) {
        at += 2;
        names.push_back(text.substr(at, text.find(' ', at) - at));
    }
    return names;
}

// A repeat's "_N" must not take the name another column has or will have.
TEST(UniqueNames, RepeatSuffixNeverMeetsAnotherFieldName) {
    const std::vector<std::vector<std::string>> cases = {
        {"id", "id", "id_2"},
        {"id", "id", "id 2"},
        {"id 2", "id", "id"},
        {"id", "id 2", "id", "id"},
    };
    for (const auto& names : cases) {
        std::vector<Column> columns;
        for (const std::string& name : names) {
            columns.push_back({name, "int", ""});
        }
        const std::vector<std::string> fields = fieldNames(renderModel("t", columns));
        ASSERT_EQ(fields.size(), names.size()) << names.back();
        const std::set<std::string> distinct(fields.begin(), fields.end());
        EXPECT_EQ(distinct.size(), fields.size()) << testing::PrintToString(fields);
    }
}

// A server may send one column name any number of times: numbering the repeats must not
// search again from "_2" for every one of them, or the run stalls on such a catalogue.
TEST(UniqueNames, ManyRepeatsOfOneNameRenderQuickly) {
    std::vector<Column> columns = {{"x 3", "int", ""}};
    columns.resize(40001, {"x", "int", ""});
    const auto start = support::threadProcessorTime();
    const std::string text = renderModel("t", columns);
    EXPECT_LT(support::threadProcessorTime() - start, std::chrono::seconds(5));
    // "X_3" is taken by the first column, so the repeats of "X" are X_2, X_4 ... X_40001.
    EXPECT_NE(text.find("\n\tX_3    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tX_2    int"), std::string::npos);
    EXPECT_EQ(text.find("\n\tX_3_2    int"), std::string::npos);
    EXPECT_NE(text.find("\n\tX_40001    int"), std::string::npos);
    EXPECT_EQ(text.find("\n\tX_40002    int"), std::string::npos);
}

}  // namespace
