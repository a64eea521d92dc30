// A run ended by a catchable signal while it writes the models leaves no temporary file
// behind (".create_project-..."): the signal's handler removes the one in flight, and the
// run ends by that signal. The signal is sent the moment the first temporary file appears,
// so that it lands among the writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "faults/faults_support.hpp"
#include "support/checkout.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kTableCount = 200;
const std::string kTemporaryPrefix = ".create_project-";

std::string tableName(int i) {
    return "cut_" + std::to_string(1000 + i);
}

// Tables of thirty commented columns, so that each model takes a while to write. MyISAM:
// the information schema is the same, and the tables are made much faster.
std::string makeSchema() {
    std::string sql =
        "CREATE DATABASE IF NOT EXISTS cp_fault_temporaries;\n"
        "USE cp_fault_temporaries;\n";
    for (int i = 0; i < kTableCount; ++i) {
        sql += "CREATE TABLE IF NOT EXISTS " + tableName(i) + " (id bigint PRIMARY KEY";
        for (int c = 0; c < 30; ++c) {
            sql += ", column_" + std::to_string(c) +
                   " varchar(40) COMMENT 'a comment long enough to make the model file larger'";
        }
        sql += ") ENGINE=MyISAM;\n";
    }
    return sql;
}
const std::string kSchema = makeSchema();
const std::string kDatabase = "cp_fault_temporaries";

// The names of the files created in a directory, as they are created.
class Creations {
  public:
    explicit Creations(const std::string& dir) : fd_(::inotify_init1(IN_CLOEXEC)) {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE) >= 0;
    }
    ~Creations() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Creations(const Creations&) = delete;
    Creations& operator=(const Creations&) = delete;

    // Waits until a file whose name begins with prefix is created; false after 60 s.
    bool awaitNameStarting(const std::string& prefix) const {
        alignas(inotify_event) char buffer[64 * 1024];
        pollfd ready{fd_, POLLIN, 0};
        while (watching_ && ::poll(&ready, 1, 60'000) == 1) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name).starts_with(prefix)) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

  private:
    int fd_;
    bool watching_ = false;
};

// The command of checkout started with args, its three streams on /dev/null; its process
// id, or -1.
pid_t spawnQuietly(const e2e::Checkout& checkout, const std::vector<std::string>& args) {
    std::vector<std::string> words = checkout.commandLine(args);
    std::vector<char*> argv = e2e::pointers(words);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    for (const int stream : {0, 1, 2}) {
        ::posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class InterruptedWrites : public faults::CheckoutSuite<kSchema, kDatabase> {
  protected:
    std::vector<std::string> args() const {
        std::string tables;
        for (int i = 0; i < kTableCount; ++i) {
            tables += (i > 0 ? "," : "") + tableName(i);
        }
        return {"-table", tables};
    }
    const std::string modelDir_ = co_.commandDir() + "/models/";
};

TEST_F(InterruptedWrites, NoTemporaryFileStaysAfterASignal) {
    const e2e::Result whole = co_.run(args());
    ASSERT_EQ(whole.status, 0) << whole.out << whole.err;
    std::map<std::string, std::string> fresh;
    for (const std::string& file : support::listTree(modelDir_)) {
        fresh[file] = support::readFile(modelDir_ + file).value_or("(unreadable)");
    }
    ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kTableCount));

    // Those a terminal or a shell sends, and some that end the process unlooked for: a
    // profiler's timers, a descriptor ready for input, the real-time ones.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGPROF, SIGVTALRM, SIGIO, SIGSTKFLT,
                             SIGPWR, SIGRTMIN, SIGRTMAX}) {
        int cutAmongTheWrites = 0;
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(std::string(::strsignal(signal)) + ", trial " + std::to_string(trial));
            fs::remove_all(modelDir_);
            fs::create_directory(modelDir_);
            const Creations creations(modelDir_);
            const pid_t pid = spawnQuietly(co_, args());
            ASSERT_GT(pid, 0);
            const bool writing = creations.awaitNameStarting(kTemporaryPrefix);
            ::kill(pid, signal);
            const int status = waitFor(pid);
            ASSERT_TRUE(writing) << "no temporary file was made within 60 s";
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                << status;
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
            }

            std::size_t written = 0;
            for (const std::string& file : support::listTree(modelDir_)) {
                EXPECT_FALSE(file.starts_with(kTemporaryPrefix)) << file;
                const auto known = fresh.find(file);
                if (known != fresh.end()) {
                    EXPECT_EQ(support::readFile(modelDir_ + file), known->second) << file;
                    ++written;
                }
            }
            cutAmongTheWrites += WIFSIGNALED(status) && written < fresh.size() ? 1 : 0;
        }
        // The signal landed while the models were being written, not after.
        EXPECT_GT(cutAmongTheWrites, 0) << ::strsignal(signal);
    }
}

}  // namespace
