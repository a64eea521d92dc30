// The names offered for a name that matched no table: another letter case first, then the
// nearest within the distance allowed, and nothing for a name nothing resembles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/nearest_names.hpp"

namespace {

using create_project::editDistance;
using create_project::nearestNames;

// "tag" and "TAG", and "account" and "Account", are held side by side so that the rows can tell a
// difference in case from a difference in letters.
const std::vector<std::string> kShop = {"account", "tag",     "sku_tag", "user_info",
                                        "users",   "user",    "order",   "order_item",
                                        "TAG",     "Account", "账户表",  "账户"};

// A near name is offered when its distance is under a third of the length. For "userss", six
// characters, the bound is 2: "users" at 1 is offered and "user" at 2 is not. Names that differ
// only in case skip this bound: "TAG" is 2 changes from "Tag" and still comes first.
TEST(NearestNames, OtherCaseFirstThenTheNearestWithinTheDistanceAllowed) {
    const struct {
        const char* name;
        const char* typed;
        std::vector<std::string> offered;
    } cases[] = {
        {"one letter left out; another case counts as a change", "acount", {"account"}},
        {"another case, before the near ones", "Tag", {"TAG", "tag"}},
        {"a letter left out of a longer name", "usr_info", {"user_info"}},
        {"nothing resembles it", "xyz", {}},
        {"distance 1 at length 3 is a third, not under it", "tax", {}},
        {"distance 2 at length 7 is over a third of it", "uzer_nf", {}},
        {"distance 2 at length 8", "uzer_inf", {"user_info"}},
        {"distance 2 at length 6 is over a third", "userss", {"users"}},
        {"the name itself is not offered", "order", {}},
        {"characters, not bytes, count", "账户表格", {"账户表"}},
        {"the empty name", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nearestNames(c.typed, kShop), c.offered) << c.name;
    }
    EXPECT_EQ(nearestNames("a", {"A", "A", "A", "A"}), std::vector<std::string>{"A"})
        << "a name held twice is offered once";
    // The other four names are all one change away, so the name decides between them: "order_item"
    // and "order_itemss" sort before "order_itemz" and "order_itens", whatever their place in the
    // list.
    EXPECT_EQ(nearestNames("order_items", {"order_itemz", "order_item", "order_itemss",
                                           "Order_Items", "order_itens"}),
              (std::vector<std::string>{"Order_Items", "order_item", "order_itemss"}))
        << "three at most";
}

// With a limit of 2, "abcdefgh" against "a" gives 3 although the true distance is 7. A result
// above the limit therefore says only that the limit was passed.
TEST(NearestNames, EditDistanceCountsCharactersAndStopsPastTheLimit) {
    EXPECT_EQ(editDistance("kitten", "sitting", 5), 3U);
    EXPECT_EQ(editDistance("kitten", "sitting", 2), 3U) << "the limit + 1 once past it";
    EXPECT_EQ(editDistance("", "abc", 9), 3U);
    EXPECT_EQ(editDistance("账户", "账号", 9), 1U);
    EXPECT_EQ(editDistance("abcdefgh", "a", 2), 3U);
}

}  // namespace
