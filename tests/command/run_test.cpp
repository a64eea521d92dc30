// run, the one place that prints failures and decides the exit status, driven in the
// test's own process with the scripted client: for each kind of outcome the lines on both
// streams, the status and whether the client was asked at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "create_project/run.hpp"
#include "support/captured_output.hpp"
#include "support/case_name.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/scripted_client.hpp"
#include "support/settings_json.hpp"
#include "tool/in_flight_file.hpp"

namespace {

namespace fs = std::filesystem;
using support::kCauseStart;
using support::kConnectionFailed;
using support::kDatabaseConnectionFailed;
using support::kEnd;
using support::kNoOption;
using support::kStart;
using support::kTableInfoNotRead;

const sqldb::Row kIdRow{"id", "int", "主键"};

struct OutcomeCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(support::Script&)> arrange;
    std::string out;
    std::string err;  // standard error, before the usage text when one follows
    bool usage;       // whether the usage text ends standard error
    int status;
    bool clientAsked;
    std::string model;  // the model file the run leaves, below the command directory
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

// A checkout with a settings file, and the scripted client the runs go through; the
// outcome tests take a case.
class Run : public testing::Test, public testing::WithParamInterface<OutcomeCase> {
  protected:
    void SetUp() override {
        support::writeSettings(checkout_, support::SettingsJson().user("app").host("db").text());
        script_->rowsByName["user"] = {kIdRow};
    }

    // run with argument zero = the checkout's command and these arguments after it.
    support::CapturedOutput run(const std::vector<std::string>& args) {
        return runWords(checkout_.commandLine(args));
    }
    // run with this whole argument vector, argument zero included. Its progress line goes to
    // progressFd, taken for a terminal when one is given, by a clock that moves a second at
    // each look; else standard error is no terminal and shows none.
    support::CapturedOutput runWords(std::vector<std::string> words,
                                     std::optional<int> progressFd = std::nullopt) {
        std::vector<char*> argv = e2e::pointers(words);
        support::ScriptedClient client(script_);
        tool::InFlightFile inFlight;
        std::chrono::steady_clock::time_point now;
        return support::captureOutput([&] {
            create_project::ProgressLine progress(progressFd.value_or(STDERR_FILENO),
                                                  progressFd.has_value(), [&now] {
                                                      now += std::chrono::seconds(1);
                                                      return now;
                                                  });
            return create_project::run(static_cast<int>(words.size()), argv.data(), client,
                                       inFlight, progress);
        });
    }

    bool exists(const std::string& relative) const {
        return fs::exists(checkout_.commandDir() + "/" + relative);
    }

    e2e::Checkout checkout_;
    std::shared_ptr<support::Script> script_ = std::make_shared<support::Script>();
};

// The routing of run: which line each outcome prints where, the status it gives, and no
// model after a failure of the database step.
TEST_P(Run, PrintsItsLinesAndGivesItsStatus) {
    const OutcomeCase& c = GetParam();
    if (c.arrange) {
        c.arrange(*script_);
    }
    const support::CapturedOutput r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err + (c.usage ? support::usage(checkout_.binary()) : ""));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(!script_->endpoints.empty(), c.clientAsked);
    EXPECT_EQ(exists("models/User.go"), c.model == "models/User.go");
    EXPECT_EQ(exists("shop/models/User.go"), c.model == "shop/models/User.go");
}

// The table's statement: the query of the account's own grants comes first.
const auto failPrepare = [](support::Script& s) { s.failPrepareAt = 1; };
const auto failExecute = [](support::Script& s) { s.failExecuteAt = 1; };
const auto failOpen = [](support::Script& s) { s.openFails = true; };
const auto failConnect = [](support::Script& s) { s.connectFails = true; };

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Run,
    testing::Values(
        OutcomeCase{"NoOption", {}, {}, kStart + kNoOption, "", false, 0, false, ""},
        OutcomeCase{"Help", {"-h"}, {}, kStart, "", true, 2, false, ""},
        OutcomeCase{"OptionError",
                    {"-foo"},
                    {},
                    kStart,
                    "flag provided but not defined: -foo\n",
                    true,
                    2,
                    false,
                    ""},
        OutcomeCase{"SkeletonOnly", {"-pname", "shop"}, {}, kStart + kEnd, "", false, 0, false, ""},
        OutcomeCase{
            "Models", {"-table", "user"}, {}, kStart + kEnd, "", false, 0, true, "models/User.go"},
        OutcomeCase{"SkeletonAndModels",
                    {"-pname", "shop", "-table", "user"},
                    {},
                    kStart + kEnd,
                    "",
                    false,
                    0,
                    true,
                    "shop/models/User.go"},
        OutcomeCase{"UnmatchedTable",
                    {"-table", "user,nosuch"},
                    {},
                    kStart + "表“nosuch”不存在或无权访问！\n" + kEnd,
                    support::unmatchedCause("nosuch", ""),
                    false,
                    1,
                    true,
                    "models/User.go"},
        OutcomeCase{"NoHandle",
                    {"-table", "user"},
                    failOpen,
                    kStart + kDatabaseConnectionFailed + kEnd,
                    kCauseStart + "scripted open failure\n",
                    false,
                    1,
                    true,
                    ""},
        OutcomeCase{"NotConnected",
                    {"-table", "user"},
                    failConnect,
                    kStart + kTableInfoNotRead + kEnd,
                    kCauseStart + "scripted connect failure\n",
                    false,
                    1,
                    true,
                    ""},
        OutcomeCase{"NotPrepared",
                    {"-table", "user"},
                    failPrepare,
                    kStart + kTableInfoNotRead + kEnd,
                    kCauseStart +
                        "table \"user\": the column query could not be prepared: scripted "
                        "prepare failure\n",
                    false,
                    1,
                    true,
                    ""},
        OutcomeCase{"NotExecuted",
                    {"-table", "user"},
                    failExecute,
                    kStart + kConnectionFailed + kEnd,
                    kCauseStart +
                        "table \"user\": the column query could not be run: scripted execute "
                        "failure\n",
                    false,
                    1,
                    true,
                    ""}),
    support::CaseName());

// A settings file that cannot be read ends the run before the client is asked: the panic
// on standard error, no end line, status 2.
TEST_F(Run, UnreadableSettingsEndTheRunInThePanicForm) {
    const std::string settings = support::settingsPath(checkout_);
    fs::remove(settings);
    fs::create_directory(settings);
    const support::CapturedOutput r = run({"-table", "user"});
    EXPECT_EQ(r.out, kStart);
    EXPECT_EQ(r.err.rfind("panic: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(settings), std::string::npos) << r.err;
    EXPECT_EQ(r.status, create_project::kPanicStatus);
    EXPECT_TRUE(script_->endpoints.empty());
}

// The settings file's problem is said only beside a failure line of the database step,
// once, before the causes of those lines; a run that reads its tables says nothing of it.
TEST_F(Run, SettingsProblemAccompaniesTheFailureLines) {
    support::writeSettings(checkout_, R"({"UserName":"app","Host":"db","DbName":5})");
    const std::string problem = kCauseStart + "settings " + support::settingsPath(checkout_) +
                                ": the member \"DbName\" is a number, not a string, so it sets "
                                "nothing\n";

    const support::CapturedOutput fine = run({"-table", "user"});
    EXPECT_EQ(fine.out, kStart + kEnd);
    EXPECT_EQ(fine.err, "");
    EXPECT_EQ(fine.status, 0);

    const support::CapturedOutput unmatched = run({"-table", "a,user,b"});
    EXPECT_EQ(unmatched.out,
              kStart + support::unmatchedLine("a") + support::unmatchedLine("b") + kEnd);
    EXPECT_EQ(unmatched.err,
              problem + support::unmatchedCause("a", "") + support::unmatchedCause("b", ""));
    EXPECT_EQ(unmatched.status, 1);

    script_->failPrepareAt = script_->prepares + 1;  // the table's, after the own grants
    const support::CapturedOutput failed = run({"-table", "user"});
    EXPECT_EQ(failed.out, kStart + kTableInfoNotRead + kEnd);
    EXPECT_EQ(failed.err, problem + kCauseStart +
                              "table \"user\": the column query could not be prepared: "
                              "scripted prepare failure\n");
    EXPECT_EQ(failed.status, 1);
}

// A long run on a terminal: the progress line, then, before every line printed on either
// stream (here the progress shares each stream in turn), the carriage return and ESC [ K
// that take it away, also before a panic.
TEST_F(Run, ProgressLineIsTakenAwayBeforeEveryLine) {
    const std::string tables =
        "\rcreate_project: 1/2 tables read\x1b[K"
        "\rcreate_project: 2/2 tables read\x1b[K";
    const std::string files = "\rcreate_project: 1/1 files written\x1b[K";
    const std::string erase = "\r\x1b[K";
    const std::vector<std::string> args = {"-table", "user,nosuch"};

    const support::CapturedOutput onOut = runWords(checkout_.commandLine(args), STDOUT_FILENO);
    EXPECT_EQ(onOut.out,
              kStart + tables + erase + support::unmatchedLine("nosuch") + files + erase + kEnd);
    EXPECT_EQ(onOut.err, support::unmatchedCause("nosuch", ""));
    EXPECT_EQ(onOut.status, 1);

    const support::CapturedOutput onErr = runWords(checkout_.commandLine(args), STDERR_FILENO);
    EXPECT_EQ(onErr.out, kStart + support::unmatchedLine("nosuch") + kEnd);
    EXPECT_EQ(onErr.err, tables + erase + support::unmatchedCause("nosuch", "") + files + erase);
    EXPECT_EQ(onErr.status, 1);

    fs::remove(checkout_.commandDir() + "/models/User.go");
    fs::create_directories(checkout_.commandDir() + "/models/User.go");
    const support::CapturedOutput panic =
        runWords(checkout_.commandLine({"-table", "user"}), STDERR_FILENO);
    EXPECT_EQ(panic.out, kStart);
    EXPECT_EQ(panic.err.substr(0, panic.err.find('\n') + 1),
              "\rcreate_project: 1/1 tables read\x1b[K" + erase + "panic: open " +
                  checkout_.commandDir() + "/models/User.go: is a directory\n");
    EXPECT_EQ(panic.status, create_project::kPanicStatus);
}

// Every line that shows outside text (a table or project name, a path, the program's own
// name) shows its control characters as escapes: a name holding an escape sequence cannot
// colour the terminal, nor one holding a line feed fake a line of its own.
TEST_F(Run, OutsideTextCannotColourTheTerminalOrFakeALine) {
    const std::string hostile = "x\x1b[31m\n\u202eq";
    const std::string shown = "x\\x1b[31m\\n\\u202eq";
    const std::string project = checkout_.commandDir() + "/" + hostile;
    const std::string projectShown = checkout_.commandDir() + "/" + shown;
    support::writeFile(project, "a file where the project would be");
    const std::string mkdirFailed = "mkdir " + projectShown + ": not a directory\n";
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string out;
        std::string err;  // the whole of it, or the first line of a panic
        int status;
    } cases[] = {
        {"a table name", checkout_.commandLine({"-table", "user," + hostile}),
         kStart + support::unmatchedLine(shown) + kEnd, support::unmatchedCause(shown, ""), 1},
        {"a project name in failure lines and a panic", checkout_.commandLine({"-pname", hostile}),
         kStart + mkdirFailed + mkdirFailed,
         "panic: open " + projectShown + "/etc/dev.toml: not a directory\n",
         create_project::kPanicStatus},
        {"an option", checkout_.commandLine({"-" + hostile}), kStart,
         "flag provided but not defined: -" + shown + "\n" + support::usage(checkout_.binary()), 2},
        {"the program name", {"/opt/" + hostile, "-h"}, kStart, support::usage("/opt/" + shown), 2},
    };
    for (const auto& c : cases) {
        const support::CapturedOutput r = runWords(c.words);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err.rfind("panic: ", 0) == 0 ? r.err.substr(0, r.err.find('\n') + 1) : r.err,
                  c.err)
            << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}

}  // namespace
