#include <gtest/gtest.h>

#include <string>

#include "golang/go_identifiers.hpp"

namespace {

// Go exports a name whose first character is an upper-case letter (Unicode's Lu): anything
// else needs an "X" before it, and a character no identifier may hold becomes "_".
TEST(GoIdentifiers, NamesBecomeExportedIdentifiers) {
    const struct {
        const char* camel;
        const char* identifier;
    } cases[] = {
        {"UserId", "UserId"},
        {"", "X"},
        {"1st", "X1st"},
        {"_id", "X_id"},
        {"a-b", "Xa_b"},
        {"Order items", "Order_items"},
        {"\xE6\x96\xB0", "X\xE6\x96\xB0"},           // a letter without case
        {"\xC7\x84ungla", "\xC7\x84ungla"},          // a digraph's capital, Lu
        {"\xC7\x85ungla", "X\xC7\x85ungla"},         // its title case, Lt
        {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // letters beyond ASCII kept
        {"Price\xE2\x82\xAC", "Price_"},             // a symbol is no letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(golang::exportedIdentifier(c.camel), c.identifier) << c.camel;
    }
}

}  // namespace
