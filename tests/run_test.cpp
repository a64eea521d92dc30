// run, the one place that prints failures and decides the exit status, driven in the
// test's own process with the scripted client: for each kind of outcome the lines on both
// streams, the status and whether the client was asked at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "create_project/options.hpp"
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

// A checkout with a settings file, and the scripted client the runs go through.
class RunTest : public testing::Test {
  protected:
    void SetUp() override {
        support::writeSettings(checkout_, support::SettingsJson().user("app").host("db").text());
        script_->rowsByName["user"] = {kIdRow};
    }

    // run with argument zero = the checkout's command and these arguments after it.
    support::CapturedOutput run(const std::vector<std::string>& args) {
        std::vector<std::string> words = checkout_.commandLine(args);
        std::vector<char*> argv = e2e::pointers(words);
        support::ScriptedClient client(script_);
        tool::InFlightFile inFlight;
        return support::captureOutput([&] {
            return create_project::run(static_cast<int>(words.size()), argv.data(), client,
                                       inFlight);
        });
    }

    bool exists(const std::string& relative) const {
        return fs::exists(checkout_.commandDir() + "/" + relative);
    }

    e2e::Checkout checkout_;
    std::shared_ptr<support::Script> script_ = std::make_shared<support::Script>();
};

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

class RunOutcomeTest : public RunTest, public testing::WithParamInterface<OutcomeCase> {};

// The routing of run: which line each outcome prints where, the status it gives, and no
// model after a failure of the database step.
TEST_P(RunOutcomeTest, PrintsItsLinesAndGivesItsStatus) {
    const OutcomeCase& c = GetParam();
    if (c.arrange) {
        c.arrange(*script_);
    }
    const support::CapturedOutput r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err + (c.usage ? create_project::usageText(checkout_.binary()) : ""));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(!script_->endpoints.empty(), c.clientAsked);
    EXPECT_EQ(exists("models/User.go"), c.model == "models/User.go");
    EXPECT_EQ(exists("shop/models/User.go"), c.model == "shop/models/User.go");
}

const auto failPrepare = [](support::Script& s) { s.failPrepareAt = 0; };
const auto failExecute = [](support::Script& s) { s.failExecuteAt = 0; };
const auto failOpen = [](support::Script& s) { s.openFails = true; };
const auto failConnect = [](support::Script& s) { s.connectFails = true; };

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RunOutcomeTest,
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
TEST_F(RunTest, UnreadableSettingsEndTheRunInThePanicForm) {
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
TEST_F(RunTest, SettingsProblemAccompaniesTheFailureLines) {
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

    script_->failPrepareAt = script_->prepares;
    const support::CapturedOutput failed = run({"-table", "user"});
    EXPECT_EQ(failed.out, kStart + kTableInfoNotRead + kEnd);
    EXPECT_EQ(failed.err, problem + kCauseStart +
                              "table \"user\": the column query could not be prepared: "
                              "scripted prepare failure\n");
    EXPECT_EQ(failed.status, 1);
}

}  // namespace
