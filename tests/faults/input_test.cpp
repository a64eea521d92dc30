// Hostile input from the two places a user controls: a huge or malformed settings file,
// and a table list of ten thousand names, many of them empty or repeated. The command must
// stay within bounded time and memory, never crash, and give exactly the files that the
// same distinct names give in a small run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using support::kEnd;
using support::kStart;
using support::kTableInfoNotRead;

const std::string kSchema =
    "CREATE DATABASE IF NOT EXISTS cp_fault_input;\nUSE cp_fault_input;\n"
    "CREATE TABLE IF NOT EXISTS input_a (id bigint PRIMARY KEY COMMENT '编号', name varchar(20) "
    "COMMENT "
    "'name', made datetime);\n"
    "CREATE TABLE IF NOT EXISTS input_b (id int, note text COMMENT 'line one\\nline two');\n";

class HostileInput : public faults::SharedServerSuite<kSchema> {
  protected:
    support::SettingsJson goodSettings() const {
        return support::accountSettings(*server_, "cp_fault_input");
    }

    // Runs -table input_a with these settings in a fresh checkout, within processor time
    // and memory. The bound is the command's own processor time, which a loaded machine
    // does not stretch as it stretches the wall clock (quiet, the largest case takes well
    // under a second of it); the wall-clock limit only catches a hang.
    e2e::Result runWithSettings(const std::string& settings, std::size_t* files) const {
        e2e::Checkout co;
        support::writeSettings(co, settings);
        e2e::RunOptions options;
        options.timeout = std::chrono::seconds(60);
        const e2e::Result r = co.run({"-table", "input_a"}, options);
        EXPECT_FALSE(r.timedOut);
        EXPECT_LT(r.cpu, std::chrono::seconds(faults::kSanitized ? 40 : 10))
            << "processor time of the run: " << r.cpu.count() << " us";
        // The whole text is held once; nothing may grow with it beyond a small factor.
        const long limitKib = (faults::kSanitized ? 512 * 1024 : 64 * 1024) +
                              static_cast<long>(3 * settings.size() / 1024);
        EXPECT_LT(r.peakKib, limitKib) << "settings of " << settings.size() << " bytes";
        *files = support::listTree(co.commandDir() + "/models").size();
        return r;
    }
};

struct SettingsCase {
    const char* name;
    std::string text;
    bool connects;  // the valid members reach the server
    // Else the causes on standard error: the start of the first, and how many lines.
    std::string firstCause = {};
    std::size_t causes = 0;
};

TEST_F(HostileInput, HugeOrMalformedSettingsStayBoundedAndNeverCrash) {
    const std::string good = goodSettings().text();
    const std::string body = goodSettings().members();
    const std::size_t deep = 1'000'000;
    const std::vector<SettingsCase> cases = {
        {"a million nested arrays in an ignored member",
         "{" + body + ",\"x\":" + std::string(deep, '[') + std::string(deep, ']') + "}", false,
         "settings", 2},
        {"a million unclosed objects", std::string(deep, '{') + "\"a\":", false, "settings", 2},
        {"nesting within the limit in an ignored member",
         "{" + body + ",\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}", true},
        {"8 MiB of whitespace around the object",
         std::string(4 << 20, ' ') + good + std::string(2 << 20, '\n') + std::string(2 << 20, '\t'),
         true},
        {"invalid UTF-8 in an ignored member's name and value",
         "{\"x\xff\xfe\":\"\xc0\x80\xed\xa0\x80\xf8\x88\x80\x80\x80\"," + body + "}", true},
        {"invalid UTF-8 in the password", "{" + body + ",\"Password\":\"\xff\xfe\"}", false,
         "connect to 127.0.0.1:", 1},
        {"invalid UTF-8 outside any string", "{" + body + "}\xff", false, "settings", 2},
        {"4 MiB of binary noise", std::string(4 << 20, '\xff') + std::string(1, '\0'), false,
         "settings", 2},
        {"a long string value", "{" + body + ",\"x\":\"" + std::string(8 << 20, 'a') + "\"}", true},
        {"200 000 members",
         [&] {
             std::string text = "{" + body;
             for (int i = 0; i < 200000; ++i) {
                 text += ",\"m" + std::to_string(i) + "\":[1,{\"a\":null}]";
             }
             return text + "}";
         }(),
         true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t files = 0;
        const e2e::Result r = runWithSettings(c.text, &files);
        if (c.connects) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, kStart + kEnd);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(files, 1u);
        } else {
            EXPECT_EQ(r.out, kStart + kTableInfoNotRead + kEnd);
            EXPECT_EQ(r.err.rfind(support::kCauseStart + c.firstCause, 0), 0u) << r.err;
            EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')),
                      c.causes)
                << r.err;
            EXPECT_LT(r.err.size(), 1000u) << "causes one line each, not the text";
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(files, 0u);
        }
    }
}

// Ten thousand names, mostly repeats and empty names, give the same files, byte for byte,
// and the same lines for the names without a table (each once), as the few distinct names
// given once, with work that stays in proportion to the names.
//
// The run is ten thousand conversations with the server (prepare, execute, close, one per
// name as the list has them) and as many rewrites of a few model files. Most of its time is
// the server's and the disk's, and on a busy machine it is mostly waiting for them: quiet,
// the command's own processor time is about 0.15 ms per name (0.3 ms under the sanitizers)
// within a wall time of 4 to 9 s, which CI load can triple. So the bounds are ones that
// waiting does not move: the command's processor time, ten times above what it needs, and
// one connection for the whole list (other tests share the server, hence the margin). The
// wall-clock limit only catches a hang.
TEST_F(HostileInput, TenThousandNamesManyEmptyOrRepeated) {
    constexpr int kNames = 10000;
    constexpr auto kCpuPerName = std::chrono::microseconds(faults::kSanitized ? 3000 : 1500);
    std::vector<std::string> distinct;
    std::string list;
    for (int i = 0; i < kNames; ++i) {
        std::string name;
        switch (i % 5) {
            case 0:
                name = "";
                break;
            case 1:
            case 4:
                name = "input_a";
                break;
            case 2:
                name = "input_b";
                break;
            default:
                name = "missing_" + std::to_string(i % 50);
        }
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) {
            distinct.push_back(name);
        }
        list += (i > 0 ? "," : "") + name;
    }
    std::string once;
    std::string unmatchedCauses;
    std::string unmatchedLines;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        once += (i > 0 ? "," : "") + distinct[i];
        if (distinct[i].rfind("input_", 0) != 0) {
            unmatchedLines += support::unmatchedLine(distinct[i]);
            unmatchedCauses += support::unmatchedCause(distinct[i], "cp_fault_input");
        }
    }

    e2e::Checkout small, large;
    support::writeSettings(small, goodSettings().text());
    support::writeSettings(large, goodSettings().text());
    const e2e::Result reference = small.run({"-table", once});
    ASSERT_EQ(reference.out, kStart + unmatchedLines + kEnd) << reference.err;
    e2e::RunOptions options;
    options.timeout = std::chrono::seconds(240);  // below the test's own CTest limit
    const long connectionsBefore = support::globalStatus(*server_, "Connections");
    const e2e::Result r = large.run({"-table", list}, options);
    const long connections = support::globalStatus(*server_, "Connections") - connectionsBefore;
    EXPECT_FALSE(r.timedOut);
    EXPECT_LT(r.cpu, kCpuPerName * kNames)
        << "processor time of the run: " << r.cpu.count() << " us";
    ASSERT_GE(connectionsBefore, 0);
    EXPECT_LT(connections, kNames / 10) << "connections to the server during the run";
    EXPECT_EQ(r.out, kStart + unmatchedLines + kEnd);
    EXPECT_EQ(r.err, unmatchedCauses);
    EXPECT_EQ(r.status, 1);

    const std::string smallDir = small.commandDir() + "/models/";
    const std::string largeDir = large.commandDir() + "/models/";
    const std::vector<std::string> files = support::listTree(smallDir);
    EXPECT_EQ(files, (std::vector<std::string>{"InputA.go", "InputB.go"}));
    EXPECT_EQ(support::listTree(largeDir), files);
    for (const std::string& file : files) {
        EXPECT_EQ(support::readFile(largeDir + file), support::readFile(smallDir + file)) << file;
    }
    const std::string inputA = support::readFile(largeDir + "InputA.go").value_or("");
    EXPECT_NE(inputA.find("xorm:\"made DATETIME\""), std::string::npos) << inputA;
}

}  // namespace
