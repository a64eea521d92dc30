// Writes cut short: a run killed (SIGTERM, SIGINT, SIGKILL) while it rewrites two thousand
// models, and a disk that fills up while the skeleton is written. Each file holds its old
// text or its new one, never a part; a file that could not be written whole is not there,
// so the next run makes it. Each signal is a test of its own, so that CTest runs the three
// side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/case_name.hpp"
#include "support/checkout.hpp"
#include "support/messages.hpp"

namespace {

using support::CaseName;
using support::kEnd;
using support::kStart;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTableCount = 2000;

std::string tableName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "kill_%04d", i);
    return name;
}

// MyISAM: its information schema is InnoDB's, and the three tests that load it at once
// wait far less for two thousand tables (MEMORY would be quicker still, but refuses text).
std::string makeSchema() {
    std::string sql =
        "CREATE DATABASE IF NOT EXISTS cp_fault_interrupted;\nUSE cp_fault_interrupted;\n";
    for (int i = 0; i < kTableCount; ++i) {
        sql += "CREATE TABLE IF NOT EXISTS " + tableName(i) +
               " (id bigint PRIMARY KEY COMMENT 'row', name varchar(20) COMMENT 'name', "
               "made datetime, note text COMMENT 'a longer comment, so the file takes a while') "
               "ENGINE=MyISAM;\n";
    }
    return sql;
}
const std::string kSchema = makeSchema();

// The temporary files the command writes beside their targets.
bool isTemporary(const std::string& name) {
    return name.starts_with(".create_project-");
}

// The command started in the background, standard output and error to /dev/null.
class Started {
  public:
    Started(const e2e::Checkout& co, const std::vector<std::string>& args) {
        std::vector<std::string> argv = co.commandLine(args);
        std::vector<char*> pointers = e2e::pointers(argv);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 ||
                ::chdir(co.commandDir().c_str()) != 0) {
                ::_exit(127);
            }
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
    }
    ~Started() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }
    // The wait status.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
};

// Tells when the first file in a directory is created or changed: the start of the writes.
class FirstChange {
  public:
    explicit FirstChange(const std::string& dir) : fd_(::inotify_init1(IN_CLOEXEC)) {
        watching_ = fd_ >= 0 &&
                    ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO) >= 0;
    }
    ~FirstChange() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FirstChange(const FirstChange&) = delete;
    FirstChange& operator=(const FirstChange&) = delete;

    // True once a change came, false after the time limit.
    bool await(std::chrono::seconds limit) const {
        pollfd ready{fd_, POLLIN, 0};
        const int waited = static_cast<int>(std::chrono::milliseconds(limit).count());
        return watching_ && ::poll(&ready, 1, waited) == 1;
    }

  private:
    int fd_;
    bool watching_ = false;
};

const std::string kDatabase = "cp_fault_interrupted";

// A signal that ends the run, named for the test.
struct Kill {
    int signal;
    std::string name;
};

class Interrupted : public faults::CheckoutSuite<kSchema, kDatabase>,
                    public ::testing::WithParamInterface<Kill> {
  protected:
    void SetUp() override {
        CheckoutSuite::SetUp();
        if (notReady()) {
            return;
        }
        for (int i = 0; i < kTableCount; ++i) {
            tables_ += (i > 0 ? "," : "") + tableName(i);
        }
    }

    // Every model file set back to an old text of its own, another size than the new one.
    void setOldTexts() const {
        for (const auto& [file, text] : fresh_) {
            support::writeFile(modelDir_ + file,
                               "package models\n// the old text of " + file + "\n");
        }
    }

    const std::string modelDir_ = co_.commandDir() + "/models/";
    std::string tables_;
    std::map<std::string, std::string> fresh_;  // the new text of every model
};

// Two thousand models rewritten, the run killed with the test's signal at a random moment
// while it writes them: every model holds its old text or its new one. The moment is drawn
// over the time the writes take (measured by this test on a whole run), counted from the
// first change in the directory. The tests beside it load the machine unevenly, so a run
// that finished before its signal came shortens that time to the moment it was given.
TEST_P(Interrupted, KilledRewriteLeavesEveryModelOldOrNew) {
    const e2e::Result first = co_.run({"-table", tables_});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    for (const std::string& file : support::listTree(modelDir_)) {
        fresh_[file] = support::readFile(modelDir_ + file).value_or("(unreadable)");
    }
    ASSERT_EQ(fresh_.size(), static_cast<std::size_t>(kTableCount));

    // How long the writes of a whole rewrite take.
    setOldTexts();
    Clock::duration writing{};
    {
        const FirstChange change(modelDir_);
        Started run(co_, {"-table", tables_});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(change.await(std::chrono::seconds(60)));
        const auto began = Clock::now();
        const int status = run.wait();
        writing = Clock::now() - began;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int trialsCutInTheMiddle = 0;
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        setOldTexts();
        const FirstChange change(modelDir_);
        Started run(co_, {"-table", tables_});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(change.await(std::chrono::seconds(60)));
        const std::chrono::microseconds moment(std::uniform_int_distribution<long long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(writing).count())(random));
        std::this_thread::sleep_for(moment);
        run.signal(GetParam().signal);
        const int status = run.wait();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            writing = std::min<Clock::duration>(writing, moment);
        }

        int renewed = 0;
        int temporaries = 0;
        for (const std::string& file : support::listTree(modelDir_)) {
            if (isTemporary(file)) {
                ++temporaries;
                fs::remove(modelDir_ + file);
                continue;
            }
            const std::string text = support::readFile(modelDir_ + file).value_or("(unreadable)");
            const auto known = fresh_.find(file);
            ASSERT_NE(known, fresh_.end()) << file;
            if (text == known->second) {
                ++renewed;
            } else {
                EXPECT_EQ(text, "package models\n// the old text of " + file + "\n");
            }
        }
        // A kill between a temporary's creation and its move leaves that one behind.
        EXPECT_LE(temporaries, 1);
        trialsCutInTheMiddle += renewed > 0 && renewed < kTableCount ? 1 : 0;
    }
    // The kills landed while the models were being written, not only before or after.
    EXPECT_GT(trialsCutInTheMiddle, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Values(Kill{SIGTERM, "SIGTERM"}, Kill{SIGINT, "SIGINT"},
                                         Kill{SIGKILL, "SIGKILL"}),
                         CaseName());

// Unmounts what the test mounted, before the checkout around it goes.
class Mounted {
  public:
    explicit Mounted(std::string dir, const std::string& options) : dir_(std::move(dir)) {
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Mounted() {
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
        }
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::string dir_;
    bool mounted_ = false;
};

// Fills the file system of dir up to the last free_pages pages of 4096 bytes.
void fillLeaving(const std::string& filler, int freePages) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'f');
    off_t size = 0;
    while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) {
        size += static_cast<off_t>(page.size());
    }
    ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(freePages) * 4096)), 0);
    ::close(fd);
}

// The skeleton on a small file system that fills up at each of its files in turn: the run
// ends at the file that did not fit, which is not there at all; after space is freed, the
// next run makes every missing file whole. As root only, who may mount a small tmpfs.
TEST(FullDisk, SkeletonFileThatDidNotFitIsMadeWholeByTheNextRun) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can mount the small file system";
    }
    const std::string dev = "/etc/dev.toml", prod = "/etc/prod.toml", main = "/main.go";
    const struct {
        int freePages;
        std::string failsAt;  // empty: every file fits
    } cases[] = {{0, dev}, {1, prod}, {2, main}, {3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freePages);
        const e2e::Checkout co;
        const std::string project = co.commandDir() + "/shop";
        fs::create_directory(project);
        const Mounted small(project, "size=64k");
        if (!small.mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        ASSERT_NO_FATAL_FAILURE(fillLeaving(project + "/filler", c.freePages));

        const e2e::Result full = co.run({"-pname", "shop"});
        if (c.failsAt.empty()) {
            EXPECT_EQ(full.out, kStart + kEnd);
            EXPECT_EQ(full.status, 0) << full.err;
        } else {
            faults::expectPanic(full, "write " + project + c.failsAt + ": no space left on device");
            EXPECT_FALSE(fs::exists(project + c.failsAt));
        }
        fs::remove(project + "/filler");

        const e2e::Result rerun = co.run({"-pname", "shop"});
        EXPECT_EQ(rerun.out, kStart + kEnd);
        EXPECT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_EQ(support::listTree(project),
                  (std::vector<std::string>{".gitignore", "etc/", "etc/dev.toml", "etc/prod.toml",
                                            "main.go", "models/"}));
        const std::string env = support::readFile(project + dev).value_or("");
        EXPECT_EQ(env.size(), 201u);
        EXPECT_EQ(support::readFile(project + prod), env);
        EXPECT_EQ(support::readFile(project + main).value_or("").size(), 73u);
    }
}

}  // namespace
