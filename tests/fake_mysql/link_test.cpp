// link() over the real client against a server that drops the connection in the middle of
// a result set: a later name fails at its prepare with the line for it, and a drop in the
// last name's rows is reported rather than handed on as a shorter table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "console/create_project/catalogue.hpp"
#include "fake_mysql/harness.hpp"
#include "internal/tool/Gfile.hpp"
#include "internal/tool/Report.hpp"

namespace fake_mysql {
namespace {

namespace fs = std::filesystem;

// A checkout in a temporary directory with the program in console/create_project and the
// settings file beside it, naming the fake server.
class LinkOverFakeServer : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fake_mysql_link.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        temp_ = pattern;
        programDir_ = temp_ / "morvane_pluxo" / "console" / "create_project";
        fs::create_directories(programDir_);
        tool::SetProgramName((programDir_ / "create_project").string());
        tool::ResetRunFailed();
    }
    void TearDown() override {
        tool::ResetRunFailed();
        fs::remove_all(temp_);
    }

    Catalogue Run(const Server& server, const Script& script, const std::string& table) {
        std::ofstream(programDir_ / "config", std::ios::binary)
            << R"({"UserName":")" << script.user << R"(","Password":")" << script.password
            << R"(","Host":")" << server.Address() << R"(","Charset":"utf8"})";
        testing::internal::CaptureStdout();
        Catalogue catalogue = link(table);
        printed_ = testing::internal::GetCapturedStdout();
        return catalogue;
    }

    std::string printed_;

  private:
    fs::path temp_;
    fs::path programDir_;
};

Script DropInFirstTable() {
    Script script;
    script.tables["a"] = {{"id", "int", "key"}, {"name", "varchar", ""}, {"age", "int", ""}};
    script.tables["b"] = {{"x", "int", ""}};
    script.drop = Drop{0, 2};
    return script;
}

// No later prepare notices a drop in the last table's rows, so link reports it itself:
// a model built from the two rows read would silently lack a column.
TEST_F(LinkOverFakeServer, DropInTheLastTableIsReported) {
    const Script script = DropInFirstTable();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a");

    EXPECT_EQ(printed_, "连接失败！\n");
    EXPECT_TRUE(tool::RunFailed());
    EXPECT_EQ(catalogue.size(), 0U);
    ASSERT_TRUE(server.WaitEnded());
    EXPECT_TRUE(server.Snapshot().dropped);
}

TEST_F(LinkOverFakeServer, DropBeforeAnotherTableFailsItsPrepare) {
    const Script script = DropInFirstTable();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a,b");

    EXPECT_EQ(printed_, "表信息获取失败！\n");
    EXPECT_TRUE(tool::RunFailed());
    EXPECT_TRUE(catalogue.empty());
    ASSERT_TRUE(server.WaitEnded());
    const Record record = server.Snapshot();
    EXPECT_TRUE(record.dropped);
    EXPECT_EQ(record.prepares.size(), 1U);  // "b" never reached the dropped connection
}

// Without the drop the same names go through, on one connection.
TEST_F(LinkOverFakeServer, ReadsEveryNameOnOneConnection) {
    Script script = DropInFirstTable();
    script.drop.reset();
    Server server(script);
    const Catalogue catalogue = Run(server, script, "a,b");

    EXPECT_EQ(printed_, "");
    ASSERT_EQ(catalogue.size(), 2U);
    EXPECT_EQ(catalogue[0].size(), 3U);
    EXPECT_EQ(catalogue[1].size(), 1U);
    ASSERT_TRUE(server.WaitEnded());
    const Record record = server.Snapshot();
    EXPECT_EQ(record.connections, 1U);
    EXPECT_EQ(record.queries, (std::vector<std::string>{"SET NAMES utf8"}));
    EXPECT_EQ(record.prepares.size(), 2U);
    EXPECT_EQ(record.closedStatements.size(), 2U);
    EXPECT_TRUE(record.quit);
}

}  // namespace
}  // namespace fake_mysql
