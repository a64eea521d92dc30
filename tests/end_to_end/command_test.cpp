#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"
#include "support/trace.hpp"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;
using support::kCauseStart;
using support::kEnd;
using support::kNoOption;
using support::kStart;
using support::kTableInfoNotRead;
using support::usage;

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

// The two starter files as a new project gets them, line by line. Written out here, apart
// from skeleton.cpp's templates, so that a changed byte there fails here.
const std::string kEnvFile = join({
    "# MySQL 配置",
    "[mysql]",
    "addr = \"127.0.0.1:3306\"",
    "username = \"\"",
    "password = \"\"",
    "charset = \"utf8\"",
    "dbname = \"\"",
    "#redis设置",
    "[redis]",
    "addr = \"\"",
    "password = \"\"",
    "",
    "#通用配置",
    "[common]",
    "log_dir =\"/data/logs/other/\"",
});
const std::string kMainFile = join({
    "package main",
    "import ( ",
    "\t_\"morvane_pluxo/internal/app\"",
    ")",
    "",
    "func main() {",
    "",
    "}",
});

// What a fresh skeleton adds below the command directory, for a project at rel.
Paths skeletonPaths(const std::string& rel) {
    return {rel + "/",
            rel + "/.gitignore",
            rel + "/etc/",
            rel + "/etc/dev.toml",
            rel + "/etc/prod.toml",
            rel + "/main.go",
            rel + "/models/"};
}

Paths plus(Paths a, const Paths& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

class CommandTest : public ::testing::Test {
  protected:
    // Everything below the command directory apart from the command itself.
    Paths made() const {
        Paths paths = support::listTree(co_.commandDir());
        std::erase(paths, "create_project");
        return paths;
    }
    std::string at(const std::string& rel) const { return co_.commandDir() + "/" + rel; }
    void expectSkeletonFiles(const std::string& rel) const {
        EXPECT_EQ(support::readFile(at(rel + "/etc/dev.toml")), kEnvFile) << rel;
        EXPECT_EQ(support::readFile(at(rel + "/etc/prod.toml")), kEnvFile) << rel;
        EXPECT_EQ(support::readFile(at(rel + "/main.go")), kMainFile) << rel;
        EXPECT_EQ(support::readFile(at(rel + "/.gitignore")), "") << rel;
    }

    e2e::Checkout co_;
};

// The sizes of the files a new project gets, measured on what the command wrote, so that
// an edit of the templates above and of the command alike still shows.
TEST_F(CommandTest, StarterFilesHaveTheirExactSizes) {
    ASSERT_EQ(co_.run({"-pname", "shop"}).status, 0);
    EXPECT_EQ(fs::file_size(at("shop/etc/dev.toml")), 201u);
    EXPECT_EQ(fs::file_size(at("shop/etc/prod.toml")), 201u);
    EXPECT_EQ(fs::file_size(at("shop/main.go")), 73u);
}

TEST_F(CommandTest, RunsThatStopBeforeAnyStep) {
    const std::string help = usage(co_.binary());
    const struct {
        std::vector<std::string> args;
        std::string err;
        int status;
    } cases[] = {
        {{}, "", 0},
        {{"-pname="}, "", 0},
        {{"-pname", ""}, "", 0},
        // Words before the options: nothing is done, which is no success.
        {{"word", "-pname", "shop"},
         kCauseStart + "nothing was done: the options end at the first word that is not one, "
                       "so \"word -pname shop\" were not read; options come first, as in "
                       "\"-table word\" or \"-pname word\"\n",
         1},
        {{"tag"},
         kCauseStart + "nothing was done: the options end at the first word that is not one, "
                       "so \"tag\" was not read; options come first, as in \"-table tag\" or "
                       "\"-pname tag\"\n",
         1},
        {{"-pname=", "a\x1b"},
         kCauseStart + "nothing was done: the options end at the first word that is not one, "
                       "so \"a\\x1b\" was not read; options come first, as in \"-table "
                       "a\\x1b\" or \"-pname a\\x1b\"\n",
         1},
        {{"-", "tag"}, "", 0},
        {{"--", "tag"}, "", 0},
        {{"-pname", "", "tag"},
         kCauseStart + "nothing was done: the options end at the first "
                       "word that is not one, so \"tag\" was not read; "
                       "options come first, as in \"-table tag\" or "
                       "\"-pname tag\"\n",
         1},
        {{"", "-pname", "shop"}, "", 0},
        {{"-h"}, help, 2},
        {{"--help=1"}, help, 2},
        {{"-pname", "shop", "-h"}, help, 2},
        {{"-pname"}, "flag needs an argument: -pname\n" + help, 2},
        {{"-pname", "shop", "-table"}, "flag needs an argument: -table\n" + help, 2},
        {{"--foo=1"}, "flag provided but not defined: -foo\n" + help, 2},
        {{"---pname", "shop"}, "bad flag syntax: ---pname\n" + help, 2},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const auto& a : c.args) {
            args += "[" + a + "]";
        }
        const e2e::Result r = co_.run(c.args);
        EXPECT_EQ(r.out, c.status < 2 ? kStart + kNoOption : kStart) << args;
        EXPECT_EQ(r.err, c.err) << args;
        EXPECT_EQ(r.status, c.status) << args;
        EXPECT_EQ(made(), Paths{}) << args;
    }
}

TEST_F(CommandTest, UsageNamesTheProgramAsInvoked) {
    e2e::RunOptions options;
    options.argv0 = "./create_project";
    const e2e::Result r = co_.run({"-help"}, options);
    EXPECT_EQ(r.out, kStart);
    EXPECT_EQ(r.err, usage("./create_project"));
    EXPECT_EQ(r.status, 2);
}

// A bare name is found through PATH: the executable directory is then the working
// directory, and unless that is the command's own directory of a checkout, the run notes
// where its files went, and still succeeds.
TEST_F(CommandTest, ABareNameFoundThroughPathNotesWhereTheFilesWent) {
    const std::string elsewhere = co_.root() + "/work";
    fs::create_directories(elsewhere);
    const std::string note =
        support::kWarningStart +
        "the command was started by its bare name, found through PATH, so it wrote relative "
        "to the working directory \"" +
        elsewhere +
        "\", which is no checkout's console/create_project: start it by its path, as "
        "<checkout>/console/create_project/create_project, to write beside it\n";
    const struct {
        const char* name;
        std::string argv0;
        std::string cwd;
        std::string err;
        std::string made;  // the project directory
    } cases[] = {
        {"a bare name elsewhere", "create_project", elsewhere, note, elsewhere + "/shop"},
        {"a bare name in the command's directory", "create_project", co_.commandDir(), "",
         co_.commandDir() + "/shop"},
        {"a path elsewhere", co_.binary(), elsewhere, "", co_.commandDir() + "/shop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::RunOptions options;
        options.argv0 = c.argv0;
        options.cwd = c.cwd;
        const e2e::Result r = co_.run({"-pname", "shop"}, options);
        EXPECT_EQ(r.out, kStart + kEnd);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(fs::is_directory(c.made + "/etc"));
        fs::remove_all(c.made);
    }
}

TEST_F(CommandTest, MakesTheSkeletonBesideTheExecutable) {
    const struct {
        std::vector<std::string> args;
        Paths projects;
    } cases[] = {
        {{"-pname", "shop"}, {"shop"}},
        {{"--pname=cart"}, {"cart"}},
        {{"-pname", "first", "-pname", "second"}, {"second"}},
        {{"-pname", "solo", "--", "-table", "user_info"}, {"solo"}},
        {{"-pname", "group/sub/app"}, {"group/sub/app"}},
        {{"-pname", "-dash"}, {"-dash"}},
    };
    Paths expected;
    for (const auto& c : cases) {
        const e2e::Result r = co_.run(c.args);
        EXPECT_EQ(r.out, kStart + kEnd) << c.projects[0];
        EXPECT_EQ(r.err, "") << c.projects[0];
        EXPECT_EQ(r.status, 0) << c.projects[0];
        for (const auto& p : c.projects) {
            expected = plus(expected, skeletonPaths(p));
            expectSkeletonFiles(p);
        }
    }
    expected = plus(expected, {"group/", "group/sub/"});
    EXPECT_EQ(made(), expected);
}

TEST_F(CommandTest, ArgumentZeroChoosesTheDirectory) {
    fs::create_directories(co_.scratch() + "/elsewhere");
    e2e::RunOptions relative;
    relative.argv0 = "./create_project";
    EXPECT_EQ(co_.run({"-pname", "rel"}, relative).status, 0);
    expectSkeletonFiles("rel");

    // Found through the search path: no "/" in argument zero, so the working directory.
    e2e::RunOptions searched;
    searched.argv0 = "create_project";
    searched.cwd = co_.scratch() + "/elsewhere";
    const e2e::Result r = co_.run({"-pname", "found"}, searched);
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(support::listTree(co_.scratch() + "/elsewhere"), skeletonPaths("found"));
    EXPECT_EQ(made(), skeletonPaths("rel"));
}

// The four skeleton files below the project: as a new project gets them, and as a user
// may have changed them.
struct SkeletonFile {
    std::string rel;
    std::string fresh;
    std::string edited;
};
const std::vector<SkeletonFile> kSkeletonFiles = {
    {"main.go", kMainFile, "package main\n// mine\n"},
    {".gitignore", "", "/bin\n"},
    {"etc/dev.toml", kEnvFile, "[mysql]\naddr = \"db:3306\"\n"},
    {"etc/prod.toml", kEnvFile, "[mysql]\naddr = \"prod:3306\"\n"},
};

TEST_F(CommandTest, SecondRunKeepsWhatTheUserChanged) {
    ASSERT_EQ(co_.run({"-pname", "shop"}).status, 0);
    for (const SkeletonFile& file : kSkeletonFiles) {
        support::writeFile(at("shop/" + file.rel), file.edited);
    }
    support::writeFile(at("shop/models/UserInfo.go"), "package models\n");

    const e2e::Result r = co_.run({"-pname", "shop"});
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(r.status, 0);
    for (const SkeletonFile& file : kSkeletonFiles) {
        EXPECT_EQ(support::readFile(at("shop/" + file.rel)), file.edited) << file.rel;
    }
    EXPECT_EQ(support::readFile(at("shop/models/UserInfo.go")), "package models\n");
}

// One skeleton file gone at a time: the next run makes it again as a new project has it
// and leaves the files the user changed as they are.
TEST_F(CommandTest, SecondRunMakesAMissingPieceAgain) {
    ASSERT_EQ(co_.run({"-pname", "shop"}).status, 0);
    for (const SkeletonFile& missing : kSkeletonFiles) {
        for (const SkeletonFile& file : kSkeletonFiles) {
            support::writeFile(at("shop/" + file.rel), file.edited);
        }
        fs::remove(at("shop/" + missing.rel));
        EXPECT_EQ(co_.run({"-pname", "shop"}).out, kStart + kEnd) << missing.rel;
        for (const SkeletonFile& file : kSkeletonFiles) {
            EXPECT_EQ(support::readFile(at("shop/" + file.rel)),
                      file.rel == missing.rel ? file.fresh : file.edited)
                << file.rel << " after removing " << missing.rel;
        }
    }

    // Missing directories are made again too.
    fs::remove_all(at("shop/models"));
    EXPECT_EQ(co_.run({"-pname", "shop"}).out, kStart + kEnd);
    EXPECT_TRUE(fs::is_directory(at("shop/models")));
}

// A failure line keeps the run going but turns its status into 1.
TEST_F(CommandTest, FailedModelsDirectoryIsReportedAndTheRunGoesOn) {
    fs::create_directories(at("shop"));
    fs::create_symlink(at("nowhere"), at("shop/models"));
    const e2e::Result r = co_.run({"-pname", "shop"});
    EXPECT_EQ(r.out, kStart + "mkdir " + at("shop/models") + ": file exists\n" + kEnd);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    expectSkeletonFiles("shop");
}

// Started by a relative name from a directory that is gone: the executable directory is
// unknown. Its failure is printed once even when both steps need it, and nothing is
// written: the skeleton would otherwise land below "/" (here at <scratch>/p, the project
// name being the scratch path without its leading "/"), and there is no checkout to read
// the settings from.
TEST_F(CommandTest, LostWorkingDirectoryIsReportedOnceAndTheRunGoesOn) {
    const std::string project = co_.scratch().substr(1) + "/p";
    const std::string noCheckout = "panic: " + support::outsideCheckout("") + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string errFirstLine;
        int status;
    } cases[] = {
        {{"-pname", project}, kStart + "getwd: no such file or directory\n" + kEnd, "", 1},
        {{"-pname", project, "-table", "t"},
         kStart + "getwd: no such file or directory\n",
         noCheckout,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        const std::string gone = co_.scratch() + "/gone";
        fs::create_directories(gone);
        fs::remove_all(co_.scratch() + "/p");
        std::vector<std::string> argv{
            "bash", "-c", "cd \"$1\" && rmdir \"$1\" && exec -a create_project \"$2\" \"${@:3}\"",
            "bash", gone, co_.binary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const e2e::Result r = e2e::runProgram("/bin/bash", argv);
        EXPECT_EQ(r.out, c.out);
        // Nothing at all on standard error, or a panic that begins with this line.
        EXPECT_EQ(c.errFirstLine.empty() ? r.err : r.err.substr(0, r.err.find('\n') + 1),
                  c.errFirstLine);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(fs::exists(co_.scratch() + "/p"));
    }
}

TEST_F(CommandTest, SomethingElseAtModelsIsLeftAlone) {
    fs::create_directories(at("shop"));
    support::writeFile(at("shop/models"), "not a directory");
    const e2e::Result r = co_.run({"-pname", "shop"});
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(support::readFile(at("shop/models")), "not a directory");
    expectSkeletonFiles("shop");
}

// The first line of stderr, and that a trace names the utilities and the skeleton.
void expectFatal(const e2e::Result& r, const std::string& text) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "panic: " + text + "\n");
    EXPECT_NE(r.err.find("\t\tinternal/tool/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\t\tconsole/create_project/skeleton.cpp:"), std::string::npos) << r.err;
}

TEST_F(CommandTest, FileWhereTheProjectShouldBeEndsTheRun) {
    support::writeFile(at("shop"), "a file");
    const e2e::Result r = co_.run({"-pname", "shop"});
    // Both directories fail on the same parent, each in a line of its own.
    const std::string mkdirFailed = "mkdir " + at("shop") + ": not a directory\n";
    EXPECT_EQ(r.out, kStart + mkdirFailed + mkdirFailed);
    expectFatal(r, "open " + at("shop/etc/dev.toml") + ": not a directory");
    EXPECT_EQ(support::readFile(at("shop")), "a file");
}

// With both streams on one pipe, nothing of standard output may wait in a buffer: the
// start line comes before the usage text and the failure lines before the panic.
TEST_F(CommandTest, OwnLinesAreWrittenAtOnce) {
    support::writeFile(at("shop"), "a file");
    const std::string mkdirFailed = "mkdir " + at("shop") + ": not a directory\n";
    const struct {
        std::vector<std::string> args;
        std::string begins;
        int status;
    } cases[] = {
        {{"-h"}, kStart + usage(co_.binary()), 2},
        {{"-x"}, kStart + "flag provided but not defined: -x\n" + usage(co_.binary()), 2},
        {{"-pname", "shop"},
         kStart + mkdirFailed + mkdirFailed + "panic: open " + at("shop/etc/dev.toml") +
             ": not a directory\n",
         2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{"sh", "-c", "exec \"$0\" \"$@\" 2>&1", co_.binary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        e2e::RunOptions options;
        options.cwd = co_.commandDir();
        const e2e::Result r = e2e::runProgram("/bin/sh", argv, options);
        EXPECT_EQ(r.out.substr(0, c.begins.size()), c.begins) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
        EXPECT_EQ(r.status, c.status) << c.args[0];
    }
}

TEST_F(CommandTest, FileWhereEtcShouldBeEndsTheRun) {
    fs::create_directories(at("shop"));
    support::writeFile(at("shop/etc"), "a file");
    const e2e::Result r = co_.run({"-pname", "shop"});
    EXPECT_EQ(r.out, kStart);
    expectFatal(r, "open " + at("shop/etc/dev.toml") + ": not a directory");
    EXPECT_EQ(made(), (Paths{"shop/", "shop/etc", "shop/models/"}));
}

TEST_F(CommandTest, OutsideACheckoutTheSkeletonStillLandsBesideTheExecutable) {
    // The skeleton needs no root directory, so a stray copy of the command still works.
    const std::string stray = co_.scratch() + "/stray";
    fs::create_directories(stray);
    fs::copy_file(co_.binary(), stray + "/create_project");
    const e2e::Result r =
        e2e::runProgram(stray + "/create_project", {stray + "/create_project", "-pname", "p"});
    EXPECT_EQ(r.out, kStart + kEnd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(support::readFile(stray + "/p/main.go"), kMainFile);
}

// Reading the settings outside a checkout ends the run: the panic and a trace that names
// each function as Go's trace does, by its qualified name alone (with clang 14, whose
// __builtin_FUNCTION() gives the bare name, that name).
TEST_F(CommandTest, OutsideACheckoutTheTablesEndTheRunWithATraceOfNames) {
#if defined(__clang__)
    const std::string checkoutRoot = "checkoutRoot";
    const std::string caller = "readAndWriteModels";
#else
    const std::string checkoutRoot = "create_project::checkoutRoot";
    const std::string caller = "create_project::{anonymous}::readAndWriteModels";
#endif
    const std::string stray = co_.scratch() + "/stray";
    fs::create_directories(stray);
    fs::copy_file(co_.binary(), stray + "/create_project");
    const e2e::Result r =
        e2e::runProgram(stray + "/create_project", {stray + "/create_project", "-table", "t"});
    EXPECT_EQ(r.out, kStart);
    EXPECT_EQ(support::withoutLineNumbers(r.err),
              "panic: " + support::outsideCheckout(stray) + "\n\n\t" + checkoutRoot +
                  "\n\t\tconsole/create_project/checkout.cpp:N\n\t" + caller +
                  "\n\t\tconsole/create_project/run.cpp:N\n");
    EXPECT_EQ(r.status, 2);
}

}  // namespace

namespace {

// Settings that make the connection fail at once: nothing listens on port 1 of 127.0.0.1.
const std::string kUnreachableSettings = support::SettingsJson()
                                             .user("u")
                                             .password("p")
                                             .host("127.0.0.1:1")
                                             .dbName("d")
                                             .charset("utf8")
                                             .text();

// The library's words for a refused connection, with its error number.
// The system's words for the refusal, not the client library's in-progress code, and the
// member of the settings file to check.
const std::regex kRefusedCause(
    "create_project: connect to 127\\.0\\.0\\.1:1: Can't connect to server on '127\\.0\\.0\\.1': "
    "connection refused \\(error 2002\\); is a MySQL server listening on 127\\.0\\.0\\.1:1\\? "
    "check \"Host\" in /[^\n]+/console/create_project/config \\(host:port; 3306 when no port "
    "is given\\)\n");

TEST_F(CommandTest, FailedDatabaseStepIsReportedAndTheRunGoesOn) {
    support::writeSettings(co_, kUnreachableSettings);
    const e2e::Result r = co_.run({"-table", "user_info"});
    EXPECT_EQ(r.out, kStart + kTableInfoNotRead + kEnd);
    EXPECT_TRUE(std::regex_match(r.err, kRefusedCause)) << r.err;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(made(), (Paths{"config", "models/"}));  // the model directory is made anyway
}

// A symbolic link at the settings path that leads nowhere (a committed link to a file
// outside the checkout) is read as a missing file is, with the same lines and status, but
// nothing is created, neither at the link's target nor in its place.
TEST_F(CommandTest, SettingsLinkThatLeadsNowhereCreatesNothingAndRunsAsAMissingFile) {
    const std::string settings = at("config");
    const std::string emptyUser = support::kCauseStart +
                                  "connect to 127.0.0.1:3306: the user name is empty; set "
                                  "\"UserName\" in " +
                                  settings + "\n";
    const e2e::Result missing = co_.run({"-table", "user_info"});
    EXPECT_EQ(missing.err, support::kCauseStart + "settings " + settings +
                               ": the file was missing and is now created empty, so every "
                               "setting is empty\n" +
                               emptyUser);
    ASSERT_EQ(support::readFile(settings), std::optional<std::string>(""));

    fs::remove(settings);
    const std::string outside = co_.scratch() + "/outside/config";
    fs::create_directories(co_.scratch() + "/outside");
    fs::create_symlink(outside, settings);
    const e2e::Result linked = co_.run({"-table", "user_info"});
    EXPECT_EQ(linked.out, missing.out);
    EXPECT_EQ(linked.out, kStart + kTableInfoNotRead + kEnd);
    EXPECT_EQ(linked.status, missing.status);
    EXPECT_EQ(linked.err, support::kCauseStart + "settings " + settings +
                              ": the file is a symbolic link to \"" + outside +
                              "\", which leads nowhere; nothing was created, so every setting "
                              "is empty\n" +
                              emptyUser);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_EQ(support::listTree(co_.scratch() + "/outside"), Paths{});
}

TEST_F(CommandTest, SkeletonComesBeforeModelsWhateverTheOrderOfOptions) {
    support::writeSettings(co_, kUnreachableSettings);
    fs::create_directories(at("shop"));
    fs::create_symlink(at("nowhere"), at("shop/models"));  // the skeleton's step prints a line
    const e2e::Result r = co_.run({"-table", "user_info", "-pname", "shop"});
    EXPECT_EQ(r.out,
              kStart + "mkdir " + at("shop/models") + ": file exists\n" + kTableInfoNotRead + kEnd);
    EXPECT_TRUE(std::regex_match(r.err, kRefusedCause)) << r.err;  // none for the skeleton
    EXPECT_EQ(r.status, 1);
    expectSkeletonFiles("shop");
}

// The checkout's top directory is the one above the executable's console/create_project,
// also when a directory named morvane_pluxo lies above it; else the element of the
// executable's path that holds the last "morvane_pluxo", as it stands: a backslash is part
// of a name, and a clone named morvane_pluxo_v2 is its own checkout. A settings path that is a
// directory makes the run name the path it reads; a decoy checkout where a cut path would lead
// holds settings that would be read instead, and gets nothing.
TEST(CheckoutLayout, SettingsAndSkeletonStayInTheCheckoutOfTheExecutable) {
    const struct {
        const char* top;
        const char* decoy;  // relative to the scratch directory
    } cases[] = {
        {"we\\ird/morvane_pluxo", "we/ird/morvane_pluxo"},
        {"morvane_pluxo_v2", "morvane_pluxo"},
        {"morvane_pluxo-feature", "morvane_pluxo"},
        {"morvane_pluxo/old/morvane_pluxo_v2", "morvane_pluxo/old/morvane_pluxo"},
        // A clone nested in a checkout (or a folder named like one) is a checkout of its own.
        {"morvane_pluxo/feature-x", "morvane_pluxo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        const e2e::Checkout co(c.top);
        const std::string settings = co.commandDir() + "/config";
        fs::create_directory(settings);
        const std::string decoy = co.scratch() + "/" + c.decoy + "/console/create_project";
        fs::create_directories(decoy);
        support::writeFile(decoy + "/config", kUnreachableSettings);

        const e2e::Result r = co.run({"-pname", "p", "-table", "t"});
        EXPECT_EQ(r.out, kStart);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
                  "panic: read " + settings + ": is a directory\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(support::readFile(co.commandDir() + "/p/main.go"), kMainFile);
        EXPECT_EQ(support::listTree(decoy), (Paths{"config"}));
        EXPECT_EQ(support::readFile(decoy + "/config"), kUnreachableSettings);
    }
}

}  // namespace
