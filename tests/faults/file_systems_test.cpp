// A checkout on a file system without hard links: exFAT, mounted through FUSE on a loop
// device. The skeleton's files, which are linked into place elsewhere, are created there
// exclusively instead; the models' temporary files are renamed as everywhere. Every file
// holds what a run on an ordinary file system writes, and no temporary file stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/scratch_dir.hpp"
#include "support/settings_json.hpp"

namespace {

using support::kEnd;
using support::kStart;

namespace fs = std::filesystem;

const std::string kSchema =
    "CREATE DATABASE IF NOT EXISTS cp_fault_file_systems;\nUSE cp_fault_file_systems;\n"
    "CREATE TABLE IF NOT EXISTS fs_a (id bigint PRIMARY KEY COMMENT 'row', name varchar(20));\n"
    "CREATE TABLE IF NOT EXISTS fs_b (id int, note text COMMENT 'note');\n";
const std::string kDatabase = "cp_fault_file_systems";

// The tools scripts/bootstrap installs for this (exfatprogs, exfat-fuse, util-linux).
constexpr const char* kMakeFileSystem = "/usr/sbin/mkfs.exfat";
constexpr const char* kMount = "/usr/sbin/mount.exfat-fuse";
constexpr const char* kLoopSetup = "/usr/sbin/losetup";

// A fresh exFAT file system of a few MiB mounted at a directory, unmounted and its loop
// device let go with the object. reason() says why there is none (then the test skips).
class ExfatMount {
  public:
    explicit ExfatMount(const std::string& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            reason_ = "only root may attach a loop device and mount it";
            return;
        }
        for (const char* tool : {kMakeFileSystem, kMount, kLoopSetup}) {
            if (::access(tool, X_OK) != 0) {
                reason_ = std::string(tool) + " is missing (scripts/bootstrap installs it)";
                return;
            }
        }
        const std::string image = scratch_.at("exfat.img");
        fs::resize_file(writtenEmpty(image), 8 << 20);
        if (const e2e::Result made = e2e::runProgram(kMakeFileSystem, {"mkfs.exfat", image});
            made.status != 0) {
            reason_ = "mkfs.exfat failed: " + made.err;
            return;
        }
        const e2e::Result loop =
            e2e::runProgram(kLoopSetup, {"losetup", "--find", "--show", image});
        if (loop.status != 0) {
            reason_ = "no loop device: " + loop.err;
            return;
        }
        device_ = loop.out.substr(0, loop.out.find('\n'));
        if (const e2e::Result mounted = e2e::runProgram(kMount, {"mount.exfat-fuse", device_, dir});
            mounted.status != 0) {
            reason_ = "mount.exfat-fuse refused: " + mounted.err;
            return;
        }
        mounted_ = true;
    }
    ~ExfatMount() {
        if (mounted_) {
            e2e::runProgram("/usr/bin/umount", {"umount", dir_});
        }
        if (!device_.empty()) {
            e2e::runProgram(kLoopSetup, {"losetup", "--detach", device_});
        }
    }
    ExfatMount(const ExfatMount&) = delete;
    ExfatMount& operator=(const ExfatMount&) = delete;

    const std::string& reason() const { return reason_; }

  private:
    static std::string writtenEmpty(const std::string& path) {
        support::writeFile(path, "");
        return path;
    }

    support::ScratchDir scratch_{"cp-exfat"};
    std::string dir_;
    std::string device_;
    std::string reason_;
    bool mounted_ = false;
};

class FileSystems : public faults::CheckoutSuite<kSchema, kDatabase> {
  protected:
    // Every file below dir with its content.
    static std::vector<std::pair<std::string, std::string>> contents(const std::string& dir) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& rel : support::listTree(dir)) {
            files.emplace_back(rel,
                               rel.ends_with("/")
                                   ? ""
                                   : support::readFile(dir + "/" + rel).value_or("(unreadable)"));
        }
        return files;
    }
};

// The skeleton and the models on exFAT, where link fails with "operation not permitted":
// the same files as on an ordinary file system. A rerun leaves them alone; a model changed
// meanwhile is renamed back into place whole.
TEST_F(FileSystems, ExfatHoldsWhatAnOrdinaryFileSystemDoes) {
    const std::vector<std::string> args = {"-pname", "shop", "-table", "fs_a,fs_b"};
    e2e::Checkout ordinary;
    support::writeAccountSettings(ordinary, *server_, kDatabase);
    const e2e::Result reference = ordinary.run(args);
    ASSERT_EQ(reference.status, 0) << reference.out << reference.err;
    const auto expected = contents(ordinary.commandDir() + "/shop");
    ASSERT_EQ(expected.size(), 8u);  // etc/ and models/, four starter files, two models

    const std::string project = co_.commandDir() + "/shop";
    fs::create_directory(project);
    const ExfatMount exfat(project);
    if (!exfat.reason().empty()) {
        GTEST_SKIP() << "no exFAT file system: " << exfat.reason();
    }
    support::writeFile(project + "/probe", "");
    ASSERT_NE(::link((project + "/probe").c_str(), (project + "/probe2").c_str()), 0)
        << "this exFAT takes hard links: the test would not try the way without them";
    ASSERT_EQ(errno, EPERM);
    fs::remove(project + "/probe");
    for (const char* pass : {"first run", "rerun", "rerun after a model changed"}) {
        SCOPED_TRACE(pass);
        if (std::string_view(pass) == "rerun after a model changed") {
            support::writeFile(project + "/models/FsB.go", "package models\n// changed by hand\n");
        }
        const e2e::Result r = co_.run(args);
        EXPECT_EQ(r.out, kStart + kEnd);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(contents(project), expected);
    }
}

}  // namespace
