// A model directory that cannot take the files: read-only, a regular file in its place, a
// full device, a file name the file system refuses. Each is an unrecoverable error
// ("panic: " and the error text, status 2, no end line), and the model files written
// before it, and any file that stood there before the run, stay exactly as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"
#include "support/settings_json.hpp"

namespace {

using support::kEnd;
using support::kStart;

namespace fs = std::filesystem;
using faults::expectPanic;

const std::string kSchema =
    "CREATE DATABASE IF NOT EXISTS cp_fault_target;\nUSE cp_fault_target;\n"
    "CREATE TABLE IF NOT EXISTS target_a (id bigint PRIMARY KEY COMMENT '编号', name varchar(20) "
    "COMMENT "
    "'name', made datetime);\n"
    "CREATE TABLE IF NOT EXISTS target_b (id int, note text COMMENT 'note');\n";

const std::string kDatabase = "cp_fault_target";

class Target : public faults::CheckoutSuite<kSchema, kDatabase> {
  protected:
    e2e::Result run(const std::string& tables) const { return co_.run({"-table", tables}); }

    // The model file a clean run in a checkout of its own writes for this table.
    std::string reference(const std::string& table, const std::string& file) const {
        e2e::Checkout clean;
        support::writeAccountSettings(clean, *server_, kDatabase);
        const e2e::Result r = clean.run({"-table", table});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return support::readFile(clean.commandDir() + "/models/" + file).value_or("(missing)");
    }

    const std::string modelDir_ = co_.commandDir() + "/models";
};

// A regular file where the model directory should be: making the directory fails with
// its line (the trailing "/" of the model directory changes nothing), then the first
// model file cannot be opened; the file itself is left alone.
TEST_F(Target, ModelDirectoryThatIsAFile) {
    support::writeFile(modelDir_, "not a directory");
    const e2e::Result r = run("target_a");
    expectPanic(r, "open " + modelDir_ + "/TargetA.go: not a directory",
                kStart + "mkdir " + modelDir_ + "/: not a directory\n");
    EXPECT_EQ(support::readFile(modelDir_), "not a directory");
}

// A full device behind a model file (a link to /dev/full): the write fails, and the file
// written before it stays whole.
TEST_F(Target, FullDeviceEndsTheRunAtTheWrite) {
    fs::create_directory(modelDir_);
    fs::create_symlink("/dev/full", modelDir_ + "/TargetB.go");
    const e2e::Result r = run("target_a,target_b");
    expectPanic(r, "write " + modelDir_ + "/TargetB.go: no space left on device");
    EXPECT_EQ(support::readFile(modelDir_ + "/TargetA.go"), reference("target_a", "TargetA.go"));
}

// A FIFO or a socket at a model path would make the open wait for another process: the run
// ends there with its error text at once, and a FIFO is neither read nor written, with or
// without a process at its other end. A device is written as a file is.
TEST_F(Target, FifoOrSocketAtAModelPathEndsTheRunWithoutWaiting) {
    fs::create_directory(modelDir_);
    const std::string path = modelDir_ + "/TargetB.go";
    enum class Kind { Fifo, Socket, NullDevice };
    const struct {
        Kind kind;
        std::string errorText;  // empty: the run succeeds
    } cases[] = {
        {Kind::Fifo, "open " + path + ": is a named pipe"},
        {Kind::Socket, "open " + path + ": is a socket"},
        {Kind::NullDevice, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::optional<faults::BoundSocket> socket;
        switch (c.kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
                break;
            case Kind::Socket:
                socket.emplace(path);
                break;
            case Kind::NullDevice:
                fs::create_symlink("/dev/null", path);
                break;
        }
        const e2e::Result r = run("target_a,target_b");
        if (c.errorText.empty()) {
            EXPECT_EQ(r.out, kStart + kEnd);
            EXPECT_EQ(r.status, 0) << r.err;
        } else {
            expectPanic(r, c.errorText);
        }
        EXPECT_EQ(support::readFile(modelDir_ + "/TargetA.go"),
                  reference("target_a", "TargetA.go"));
        fs::remove(path);
    }
    // A FIFO held open by another process, with bytes waiting: nothing taken, nothing added.
    faults::HeldFifo fifo(path, "waiting");
    expectPanic(run("target_b"), "open " + path + ": is a named pipe");
    EXPECT_EQ(fifo.takeWaiting(), "waiting");
}

// A read-only model directory, the command run by an unprivileged user (as root the bits
// would not stop it): no file is created or changed, the old ones stay as they were.
TEST_F(Target, ReadOnlyModelDirectory) {
    const auto asUser = faults::unprivilegedPrefix();
    if (!asUser) {
        GTEST_SKIP() << "running as root without setpriv or runuser: cannot drop privileges";
    }
    fs::create_directory(modelDir_);
    support::writeFile(modelDir_ + "/TargetA.go", "old content");
    support::writeFile(modelDir_ + "/Other.go", "other");
    // The unprivileged user reaches the command and its settings, but cannot write models.
    faults::makeReadOnly(modelDir_);
    const e2e::Result r = faults::runUnprivileged(*asUser, co_, {"-table", "target_b,target_a"});
    expectPanic(r, "open " + modelDir_ + "/TargetB.go: permission denied");
    EXPECT_EQ(support::readFile(modelDir_ + "/TargetA.go"), "old content");
    EXPECT_EQ(support::readFile(modelDir_ + "/Other.go"), "other");
    EXPECT_EQ(support::listTree(modelDir_), (std::vector<std::string>{"Other.go", "TargetA.go"}));
}

// A model the user may not write, in a directory the user may write, run by an unprivileged
// user (as root the bits would not stop it): the rename that a rewrite ends with would
// replace it all the same, so the write is refused as the open of that file would be. The
// model stays as it was, bits and inode included; the model written before it stays too.
TEST_F(Target, ReadOnlyModelInAWritableDirectory) {
    const auto asUser = faults::unprivilegedPrefix();
    if (!asUser) {
        GTEST_SKIP() << "running as root without setpriv or runuser: cannot drop privileges";
    }
    fs::create_directory(modelDir_);
    fs::permissions(modelDir_, fs::perms::all);
    const std::string model = modelDir_ + "/TargetA.go";
    support::writeFile(model, "old content");
    fs::permissions(model, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat before {};
    ASSERT_EQ(::stat(model.c_str(), &before), 0);
    const e2e::Result r = faults::runUnprivileged(*asUser, co_, {"-table", "target_b,target_a"});
    expectPanic(r, "open " + model + ": permission denied");
    EXPECT_EQ(support::readFile(model), "old content");
    struct stat after {};
    ASSERT_EQ(::stat(model.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(support::readFile(modelDir_ + "/TargetB.go"), reference("target_b", "TargetB.go"));
    EXPECT_EQ(support::listTree(modelDir_), (std::vector<std::string>{"TargetA.go", "TargetB.go"}));
}

// The command's directory mounted read-only (a bind mount, which only root may make): the
// skeleton's and the models' failures say so, with what to do, before the panic, and the
// skeleton's panic names the directory that could not be made, not only the file that
// could not be opened in it for want of it.
class ReadOnlyMount {
  public:
    explicit ReadOnlyMount(const std::string& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            reason_ = "only root may bind-mount a directory read-only";
            return;
        }
        if (e2e::runProgram("/usr/bin/mount", {"mount", "--bind", dir, dir}).status != 0) {
            reason_ = "mount --bind refused";
            return;
        }
        mounted_ = true;
        if (const e2e::Result r =
                e2e::runProgram("/usr/bin/mount", {"mount", "-o", "remount,ro,bind", dir});
            r.status != 0) {
            reason_ = "remounting read-only refused: " + r.err;
        }
    }
    ~ReadOnlyMount() {
        if (mounted_) {
            e2e::runProgram("/usr/bin/umount", {"umount", dir_});
        }
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    const std::string& reason() const { return reason_; }

  private:
    std::string dir_;
    std::string reason_;
    bool mounted_ = false;
};

TEST_F(Target, ReadOnlyFileSystemIsNamedAsTheCause) {
    const std::string dir = co_.commandDir();
    const ReadOnlyMount readOnly(dir);
    if (!readOnly.reason().empty()) {
        GTEST_SKIP() << readOnly.reason();
    }
    const auto causeFor = [](const std::string& where) {
        return support::kCauseStart + "\"" + where +
               "\" lies on a read-only file system, and the project and the models are made "
               "beside the executable: start the command from a checkout on a writable file "
               "system\n";
    };
    const std::string cause = causeFor(dir);
    const e2e::Result skeleton = co_.run({"-pname", "shop"});
    const std::string mkdir = "mkdir " + dir + "/shop: read-only file system";
    EXPECT_EQ(skeleton.out, kStart + mkdir + "\n" + mkdir + "\n");
    EXPECT_EQ(skeleton.err.substr(0, skeleton.err.find('\n', cause.size()) + 1),
              cause + "panic: open " + dir +
                  "/shop/etc/dev.toml: no such file or directory, as a directory of the project "
                  "could not be made: " +
                  mkdir + "\n");
    EXPECT_EQ(skeleton.status, 2);

    const e2e::Result models = run("target_a");
    EXPECT_EQ(models.out.substr(0, models.out.find('\n', kStart.size()) + 1),
              kStart + "mkdir " + modelDir_ + "/: read-only file system\n");
    EXPECT_EQ(models.err.substr(0, causeFor(modelDir_).size()), causeFor(modelDir_));
    EXPECT_EQ(models.status, 2);
}

}  // namespace
