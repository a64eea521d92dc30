#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/renderer.hpp"
#include "support/checkout.hpp"
#include "support/model_dir.hpp"

namespace {

using namespace model;
using namespace support;

// Every file is one Go compiles into the package on every system: not left out for a
// leading "." or "_", not a test, not built for one system or architecture only. Every
// other name keeps its file name.
TEST_F(WriteModels, FileNamesGoCompilesIntoThePackage) {
    const struct {
        const char* table;
        const char* file;
    } cases[] = {
        {".hidden", "X.hidden.go"},
        {".", "X..go"},
        {"_", "X.go"},
        {"../main", "X.._main.go"},
        {"/lead", "X_lead.go"},
        {"a/test", "A-test.go"},
        {"a/linux", "A-linux.go"},
        {"a/windows/test", "A_windows-test.go"},
        {"a/linux/amd64", "A_linux-amd64.go"},
        {"a/b/arm64", "A_b-arm64.go"},
        {"a/linux.x", "A-linux.x.go"},
        {"a/windows/test.x", "A_windows-test.x.go"},
        {"a/b.c/test", "A_b.c-test.go"},
        {"a/linux_x", "A_linuxX.go"},
        {"a/Linux", "A_Linux.go"},
        {"a/linuxes", "A_linuxes.go"},
        {"a/b", "A_b.go"},
        {"shop_order", "ShopOrder.go"},
        {"a b c", "A b c.go"},
        {"x.y", "X.y.go"},
    };
    Catalogue catalogue;
    std::vector<std::string> files;
    for (const auto& c : cases) {
        catalogue.push_back({c.table, {{"id", "int", ""}}});
        files.emplace_back(c.file);
    }
    const tool::Outcome outcome = write("", catalogue);
    EXPECT_TRUE(outcome.failures.empty());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(tree("models"), files);
    for (const auto& c : cases) {
        EXPECT_EQ(e2e::readFile(dir("models/") + c.file), renderModel(c.table, {{"id", "int", ""}}))
            << c.table;
    }
}

}  // namespace
