// The Go tool judges the names of the model files: every file that writeModels writes, for
// table names that would make Go leave a file out, read it as a test, build it for one
// system only or refuse the package, is one that "go list" counts among the package's Go
// files on every system, that "go vet" builds, and whose path golang.org/x/mod (module
// zips, "go mod vendor") accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/write_models.hpp"
#include "support/checkout.hpp"
#include "support/scratch_dir.hpp"
#include "tool/write_seams.hpp"

namespace {

using namespace model;

// Debian's golang-golang-x-mod-dev, which the module below takes through a replace
// directive, so that nothing is fetched.
constexpr const char* kXMod = "/usr/share/gocode/src/golang.org/x/mod";

// A Go module in a scratch directory holding the models that writeModels writes for a
// catalogue, and the go command run in it offline, with a build cache of its own: nothing
// of the user's Go setup is read.
class GoModule {
  public:
    explicit GoModule(const Catalogue& catalogue) : scratch_("cp-go-names") {
        std::filesystem::create_directories(dir_);
        const tool::Outcome outcome = writeModels(dir_ + "/models", MissingDir::Make, catalogue,
                                                  tool::SystemWriteSeams(".create_project-"));
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_FALSE(outcome.fatal);
        for (const std::string& file : support::listTree(dir_ + "/models")) {
            goFiles_ += file + "\n";
        }
        support::writeFile(dir_ + "/go.mod",
                           "module judge\n\ngo 1.19\n\nrequire golang.org/x/mod v0.7.0\n\n"
                           "replace golang.org/x/mod => " +
                               std::string(kXMod) + "\n");
        std::filesystem::copy(CP_TEST_SOURCE_DIR "/go_judge/file_paths", dir_ + "/file_paths");
        const char* path = std::getenv("PATH");
        options_.cwd = dir_;
        options_.timeout = std::chrono::seconds(300);
        options_.env = {{"PATH", std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "")},
                        {"GOFLAGS", "-mod=mod"},
                        {"GOPROXY", "off"},
                        {"GOSUMDB", "off"},
                        {"GOENV", "off"},
                        {"GOWORK", "off"},
                        {"GO111MODULE", "on"},
                        {"GOTOOLCHAIN", "local"},
                        {"CGO_ENABLED", "0"},
                        {"GOCACHE", scratch_.at("gocache")},
                        {"GOPATH", scratch_.at("gopath")},
                        {"HOME", scratch_.at("home")}};
    }

    std::size_t files() const { return support::listTree(dir_ + "/models").size(); }

    e2e::Result go(const std::vector<std::string>& args) {
        std::vector<std::string> words{"go"};
        words.insert(words.end(), args.begin(), args.end());
        return e2e::runProgram(std::string(CP_GO_BIN_DIR) + "/go", words, options_);
    }

    // Every model file is among the package's Go files under each system and architecture:
    // none left out, none a test.
    void expectEveryFileBuiltEverywhere() {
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
            options_.env["GOOS"] = system;
            options_.env["GOARCH"] = architecture;
            const e2e::Result r = go({"list", "-f", format, "./models"});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, goFiles_ + "--\n");
        }
        options_.env.erase("GOOS");
        options_.env.erase("GOARCH");
    }

  private:
    support::ScratchDir scratch_;
    std::string dir_ = scratch_.at("module");
    std::string goFiles_;
    e2e::RunOptions options_;
};

TEST(GoJudge, EveryModelFileBuildsIntoThePackageOnEverySystem) {
    Catalogue catalogue;
    for (const char* name : {".hidden",
                             ".",
                             "_",
                             "../main",
                             "/lead",
                             "/linux",
                             "a/test",
                             "a/linux",
                             "a/windows/test",
                             "a/linux/amd64",
                             "a/b/arm64",
                             "a/linux.x",
                             "a/linux.x.y",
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
    GoModule module(catalogue);
    ASSERT_EQ(module.files(), catalogue.size());
    module.expectEveryFileBuiltEverywhere();
}

// Every ASCII character first in a name and inside one, and the names that Windows and
// module zips refuse: each table gets its file, the package builds and vets, every file is
// in it on every system, and golang.org/x/mod accepts every path.
TEST(GoJudge, EveryAsciiCharacterGivesAFileEveryGoToolAccepts) {
    ASSERT_TRUE(std::filesystem::exists(std::string(kXMod) + "/module/module.go"))
        << kXMod << " is missing (scripts/bootstrap installs golang-golang-x-mod-dev)";
    Catalogue catalogue;
    // The character's number after it keeps the names apart where it becomes "_".
    for (int c = 1; c < 0x80; ++c) {
        char number[8];
        std::snprintf(number, sizeof number, "%02x", c);
        const std::string sign(1, static_cast<char>(c));
        catalogue.push_back({sign + "x" + number, {{"id", "int", ""}}});
        catalogue.push_back({"a" + sign + "b" + number, {{"id", "int", ""}}});
    }
    for (const char* name :
         {"aux", "CON", "nul.x", "prn", "com1", "lpt9", "a:linux", "a;b/linux", "g\xC2\xB7h",
          "i\xE2\x80\x94j", "\xD9\xA3k", "l\xCC\x81m", "n\xFFo", "p\xF0\x9D\xBC\x80q"}) {
        catalogue.push_back({name, {{"id", "int", ""}}});
    }
    GoModule module(catalogue);
    ASSERT_EQ(module.files(), catalogue.size());
    const e2e::Result vet = module.go({"vet", "./models"});
    EXPECT_EQ(vet.status, 0) << vet.out << vet.err;
    const e2e::Result paths = module.go({"run", "./file_paths", "models"});
    EXPECT_EQ(paths.status, 0) << paths.out << paths.err;
    module.expectEveryFileBuiltEverywhere();
}

}  // namespace
