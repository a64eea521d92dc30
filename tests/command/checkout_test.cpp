// The checkout's top directory, as the command finds it from its executable directory.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "create_project/checkout.hpp"
#include "support/messages.hpp"
#include "tool/path.hpp"

namespace {

// The checkout root found from the executable directory of an absolute argument zero.
tool::Expected<std::string> rootOf(const char* argumentZero,
                                   tool::SourceLocation caller = tool::SourceLocation::current()) {
    return create_project::checkoutRoot(*tool::ExecutableDir(argumentZero), caller);
}

struct RootCase {
    const char* argumentZero;
    const char* root;
};

template <std::size_t N>
void expectRoots(const RootCase (&cases)[N]) {
    for (const RootCase& c : cases) {
        const tool::Expected<std::string> root = rootOf(c.argumentZero);
        EXPECT_EQ(root ? *root : "error: " + root.error().text, c.root) << c.argumentZero;
    }
}

// The executable in a checkout's console/create_project: the directory above that is the
// root, wherever the checkout lies and whatever it is named, also inside a directory that
// bears the marker (a clone nested in another checkout, or in a folder named after it).
TEST(Checkout, CheckoutRootIsTheDirectoryAboveTheCommandDirectory) {
    const RootCase cases[] = {
        {"/x/morvane_pluxo/feature-x/console/create_project/cp", "/x/morvane_pluxo/feature-x"},
        {"/x/morvane_pluxo/a/b/console/create_project/cp", "/x/morvane_pluxo/a/b"},
        {"/x/morvane_pluxo/console/create_project/clone/console/create_project/cp",
         "/x/morvane_pluxo/console/create_project/clone"},
        {"/x/morvane_pluxo_v2/wt/console/create_project/cp", "/x/morvane_pluxo_v2/wt"},
    };
    expectRoots(cases);
}

// Anywhere else the element that holds the last marker ends the root; the executable at
// <that element>/console/create_project gives the same root by either rule.
TEST(Checkout, CheckoutRootEndsWithTheLastMarker) {
    const RootCase cases[] = {
        {"/home/dev/morvane_pluxo/console/create_project/create_project",
         "/home/dev/morvane_pluxo"},
        {"/a/morvane_pluxo/b/morvane_pluxo/console/create_project/cp",
         "/a/morvane_pluxo/b/morvane_pluxo"},
        {"/x/morvane_pluxo/cp", "/x/morvane_pluxo"},
        // The whole element that holds the last marker: a directory on the way.
        {"/x/morvane_pluxo2/bin/cp", "/x/morvane_pluxo2"},
        {"/x/morvane_pluxo_v2/console/create_project/cp", "/x/morvane_pluxo_v2"},
        {"/x/morvane_pluxo-feature/console/create_project/cp", "/x/morvane_pluxo-feature"},
        {"/x/old_morvane_pluxo/bin/cp", "/x/old_morvane_pluxo"},
        {"/x/morvane_pluxo_v2/morvane_pluxo/cp", "/x/morvane_pluxo_v2/morvane_pluxo"},
        {"/x/morvane_pluxo/a/morvane_pluxo_v2/b/cp", "/x/morvane_pluxo/a/morvane_pluxo_v2"},
        {"/x/morvane_pluxomorvane_pluxo/b/cp", "/x/morvane_pluxomorvane_pluxo"},
        {"/x/we\\ird/morvane_pluxo/cp", "/x/we\\ird/morvane_pluxo"},
        // No marker: a checkout cloned under another name still has the command's directory.
        {"/src/pluxo/console/create_project/create_project", "/src/pluxo"},
        {"/x/Morvane_Pluxo/console/create_project/cp", "/x/Morvane_Pluxo"},
        {"/console/create_project/create_project", ""},
    };
    expectRoots(cases);
}

TEST(Checkout, CheckoutRootOutsideAnyCheckoutIsAnErrorWithItsTrace) {
    const struct {
        const char* argumentZero;
        const char* dir;
    } cases[] = {
        {"/opt/bin/create_project", "/opt/bin"},
        {"/x/Morvane_Pluxo/bin/cp", "/x/Morvane_Pluxo/bin"},
        {"/src/pluxo/console/create_project/bin/cp", "/src/pluxo/console/create_project/bin"},
    };
    for (const auto& c : cases) {
        const tool::Expected<std::string> root = rootOf(c.argumentZero);
        ASSERT_FALSE(root) << c.argumentZero;
        EXPECT_EQ(root.error().text, support::outsideCheckout(c.dir));
        // The trace names the command's layout and its caller.
        EXPECT_STREQ(root.error().raisedAt.file_name(), "console/create_project/checkout.cpp");
        EXPECT_STREQ(root.error().calledFrom.file_name(), "tests/command/checkout_test.cpp");
    }
}

}  // namespace
