// Reruns over a schema that has not changed: a model file that already holds exactly the
// bytes to be written is left alone (same inode, same modification time, not opened for
// writing, so also when the user may not write it); a file whose table changed is rewritten
// with the new bytes, and only that one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"

namespace {

using support::kEnd;
using support::kStart;

namespace fs = std::filesystem;

const std::string kSteadyTables = "rerun_a,rerun_b";
const std::string kTables = kSteadyTables + ",rerun_c";

const std::string kSchema =
    "CREATE DATABASE IF NOT EXISTS cp_fault_rerun;\nUSE cp_fault_rerun;\n"
    "CREATE TABLE IF NOT EXISTS rerun_a (id bigint PRIMARY KEY COMMENT '编号', name "
    "varchar(20));\n"
    "CREATE TABLE IF NOT EXISTS rerun_b (id int, note text COMMENT 'note');\n";
// The table that one test changes, made afresh by it (and by no other test).
const std::string kFreshChangingTable =
    "USE cp_fault_rerun;\nCREATE OR REPLACE TABLE rerun_c (id int COMMENT 'v1', made datetime);\n";

// A time long past, so that any rewrite shows in the modification time.
constexpr timespec kLongAgo{978307200, 0};  // 2001-01-01

struct Stamp {
    ino_t inode;
    timespec modified;
};

const std::string kDatabase = "cp_fault_rerun";

class Rerun : public faults::CheckoutSuite<kSchema, kDatabase> {
  protected:
    // The first run, which writes the files that the reruns find.
    void firstRun(const std::string& tables, const std::vector<std::string>& made) const {
        const e2e::Result first = co_.run({"-table", tables});
        ASSERT_EQ(first.status, 0) << first.out << first.err;
        ASSERT_EQ(files(), made);
    }

    std::vector<std::string> files() const { return support::listTree(modelDir_); }

    // Every model file set back to kLongAgo; their inodes and times as they then are.
    std::map<std::string, Stamp> backdate() const {
        std::map<std::string, Stamp> stamps;
        for (const std::string& file : files()) {
            const std::string path = modelDir_ + file;
            const timespec times[2] = {kLongAgo, kLongAgo};
            EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
            stamps[file] = stampOf(file);
        }
        return stamps;
    }

    Stamp stampOf(const std::string& file) const {
        struct stat st {};
        EXPECT_EQ(::stat((modelDir_ + file).c_str(), &st), 0) << file;
        return {st.st_ino, st.st_mtim};
    }

    bool untouched(const std::string& file, const Stamp& before) const {
        const Stamp now = stampOf(file);
        return now.inode == before.inode && now.modified.tv_sec == before.modified.tv_sec &&
               now.modified.tv_nsec == before.modified.tv_nsec;
    }

    const std::string modelDir_ = co_.commandDir() + "/models/";
};

TEST_F(Rerun, UnchangedSchemaTouchesNoFileAndAChangedTableOnlyItsOwn) {
    ASSERT_EQ(support::runSql(*server_, kFreshChangingTable).status, 0);
    ASSERT_NO_FATAL_FAILURE(firstRun(kTables, {"RerunA.go", "RerunB.go", "RerunC.go"}));
    std::map<std::string, std::string> before;
    for (const std::string& file : files()) {
        before[file] = support::readFile(modelDir_ + file).value_or("(unreadable)");
    }
    std::map<std::string, Stamp> stamps = backdate();
    const e2e::Result rerun = co_.run({"-table", kTables});
    EXPECT_EQ(rerun.out, kStart + kEnd);
    EXPECT_EQ(rerun.status, 0) << rerun.err;
    for (const auto& [file, stamp] : stamps) {
        EXPECT_TRUE(untouched(file, stamp)) << file;
        EXPECT_EQ(support::readFile(modelDir_ + file), before[file]) << file;
    }

    // A comment of the same length: the new text has the old size, only its bytes differ.
    ASSERT_EQ(support::runSql(*server_,
                              "ALTER TABLE cp_fault_rerun.rerun_c MODIFY id int "
                              "COMMENT 'v2';")
                  .status,
              0);
    stamps = backdate();
    const e2e::Result changed = co_.run({"-table", kTables});
    EXPECT_EQ(changed.status, 0) << changed.out << changed.err;
    const std::string rewritten = support::readFile(modelDir_ + "RerunC.go").value_or("");
    EXPECT_EQ(rewritten.size(), before["RerunC.go"].size());
    EXPECT_NE(rewritten.find("//v2\n"), std::string::npos) << rewritten;
    EXPECT_EQ(rewritten.find("//v1"), std::string::npos) << rewritten;
    EXPECT_FALSE(untouched("RerunC.go", stamps["RerunC.go"]));
    EXPECT_TRUE(untouched("RerunA.go", stamps["RerunA.go"]));
    EXPECT_TRUE(untouched("RerunB.go", stamps["RerunB.go"]));
}

// The files and their directory made read-only for the user who reruns the command: an
// identical file needs no writing and is fine; one that differs still cannot be written.
TEST_F(Rerun, ReadOnlyIdenticalFileIsNoError) {
    const auto asUser = faults::unprivilegedPrefix();
    if (!asUser) {
        GTEST_SKIP() << "running as root without setpriv or runuser: cannot drop privileges";
    }
    ASSERT_NO_FATAL_FAILURE(firstRun(kSteadyTables, {"RerunA.go", "RerunB.go"}));
    for (const std::string& file : files()) {
        fs::permissions(modelDir_ + file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    faults::makeReadOnly(modelDir_);
    const std::map<std::string, Stamp> stamps = backdate();
    const e2e::Result identical = faults::runUnprivileged(*asUser, co_, {"-table", kSteadyTables});
    EXPECT_EQ(identical.out, kStart + kEnd);
    EXPECT_EQ(identical.err, "");
    EXPECT_EQ(identical.status, 0);
    for (const auto& [file, stamp] : stamps) {
        EXPECT_TRUE(untouched(file, stamp)) << file;
    }

    fs::permissions(modelDir_ + "RerunB.go", fs::perms::owner_write, fs::perm_options::add);
    support::writeFile(modelDir_ + "RerunB.go", "edited by hand");
    fs::permissions(modelDir_ + "RerunB.go", fs::perms::owner_write, fs::perm_options::remove);
    const e2e::Result differs = faults::runUnprivileged(*asUser, co_, {"-table", kSteadyTables});
    EXPECT_EQ(differs.out, kStart);
    EXPECT_EQ(faults::firstLine(differs.err),
              "panic: open " + modelDir_ + "RerunB.go: permission denied");
    EXPECT_EQ(differs.status, 2);
    EXPECT_EQ(support::readFile(modelDir_ + "RerunB.go"), "edited by hand");
}

}  // namespace
