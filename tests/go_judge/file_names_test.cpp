// The Go tool judges the names of the model files: every file that writeModels writes, for
// table names that would make Go leave a file out, read it as a test or build it for one
// system only, is one that "go list" counts among the package's Go files on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/write_models.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"
#include "tool/write_seams.hpp"

namespace {

using namespace model;

TEST(GoJudge, EveryModelFileBuildsIntoThePackageOnEverySystem) {
    const support::ScratchDir scratch("cp-go-names");
    const std::string moduleDir = scratch.at("module");
    std::filesystem::create_directories(moduleDir);
    Catalogue catalogue;
    for (const char* name : {".hidden",
                             ".",
                             "_",
                             "../main",
                             "/lead",
                             "a/test",
                             "a/linux",
                             "a/windows/test",
                             "a/linux/amd64",
                             "a/b/arm64",
                             "a/linux.x",
                             "a/windows/test.x",
                             "a/b.c/test",
                             "a/wasip1",
                             "a/js/wasm",
                             "a/Linux",
                             "a/linuxes",
                             "a/b",
                             "shop_order",
                             "a b c",
                             "x.y",
                             "\xE8\xAE\xA2\xE5\x8D\x95_\xE6\x98\x8E\xE7\xBB\x86"}) {
        catalogue.push_back({name, {{"id", "int", ""}}});
    }
    const tool::Outcome outcome =
        writeModels(moduleDir, "", catalogue, tool::SystemWriteSeams(".create_project-"));
    ASSERT_TRUE(outcome.failures.empty());
    ASSERT_FALSE(outcome.fatal);
    const std::vector<std::string> files = e2e::listTree(moduleDir + "/models");
    ASSERT_EQ(files.size(), catalogue.size());
    std::string goFiles;
    for (const std::string& file : files) {
        goFiles += file + "\n";
    }
    e2e::writeFile(moduleDir + "/go.mod", "module judge\n\ngo 1.19\n");

    const char* path = std::getenv("PATH");
    e2e::RunOptions options;
    options.cwd = moduleDir;
    // Offline, with a build cache of its own: nothing of the user's Go setup is read.
    options.env = {{"PATH", std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "")},
                   {"GOFLAGS", "-mod=mod"},
                   {"GOPROXY", "off"},
                   {"GOSUMDB", "off"},
                   {"GOENV", "off"},
                   {"GOWORK", "off"},
                   {"GO111MODULE", "on"},
                   {"GOTOOLCHAIN", "local"},
                   {"CGO_ENABLED", "0"},
                   {"GOCACHE", scratch.at("gocache")},
                   {"GOPATH", scratch.at("gopath")},
                   {"HOME", scratch.at("home")}};
    const std::string format =
        "{{range .GoFiles}}{{.}}\n{{end}}--\n{{range .IgnoredGoFiles}}{{.}}\n{{end}}"
        "{{range .TestGoFiles}}{{.}}\n{{end}}";
    for (const auto& [system, architecture] :
         std::vector<std::pair<const char*, const char*>>{{"linux", "amd64"},
                                                          {"windows", "arm64"},
                                                          {"darwin", "arm64"},
                                                          {"js", "wasm"},
                                                          {"plan9", "386"},
                                                          {"aix", "ppc64"}}) {
        SCOPED_TRACE(std::string(system) + "/" + architecture);
        options.env["GOOS"] = system;
        options.env["GOARCH"] = architecture;
        const e2e::Result r = e2e::runProgram(std::string(CP_GO_BIN_DIR) + "/go",
                                              {"go", "list", "-f", format, "./models"}, options);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, goFiles + "--\n");
    }
}

}  // namespace
