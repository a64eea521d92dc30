/*
 * Runs programs as child processes and reports their output, status, time and memory, and sets up
 * a scratch checkout that holds the command under test. runProgram prepares arguments and
 * environment, forks, and lets the child redirect its streams and exec. The parent meanwhile
 * drains both pipes under a deadline and then reaps the child. Failures of the parent's own calls
 * throw, while failures in the child before the exec show as a message on its standard error,
 * where that is in place, and an exit status of 126 or 127.
 */
#include "support/checkout.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// POSIX has the program declare this variable itself.
extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Reads errno, so call it straight after the call that failed.
[[noreturn]] void failHarness(const std::string& what) {
    throw std::runtime_error("e2e harness: " + what + ": " + std::strerror(errno));
}

// Owns both ends. A closed end becomes -1, so closing early and again in the destructor does no
// harm. Pass it by reference: a copy would close the same descriptors.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // With close-on-exec the started program keeps only the duplicates made by dup2, which do
        // not inherit the flag.
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            failHarness("pipe");
        }
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) {
            ::close(read);
            read = -1;
        }
    }
    void closeWrite() {
        if (write >= 0) {
            ::close(write);
            write = -1;
        }
    }
};

// The environment of the child as NAME=value lines.
std::vector<std::string> childEnvironment(const RunOptions& options, const std::string& cwd) {
    std::map<std::string, std::optional<std::string>> changes = options.env;
    // PWD follows the working directory unless the caller sets or removes it explicitly.
    if (!cwd.empty() && !changes.contains("PWD")) {
        changes["PWD"] = cwd;
    }
    std::vector<std::string> lines;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line = *entry;
        // Every name in changes is dropped here and comes back below only if it has a value, so
        // nullopt removes a variable.
        if (!changes.contains(line.substr(0, line.find('=')))) {
            lines.push_back(line);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            lines.push_back(name + "=" + *value);
        }
    }
    return lines;
}

// Reads both pipes to their end (or the deadline), then reaps the child.
Result collect(pid_t pid, Pipe& out, Pipe& err, std::chrono::seconds timeout) {
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    struct Source {
        Pipe* pipe;
        std::string* text;
    } sources[] = {{&out, &result.out}, {&err, &result.err}};
    for (;;) {
        // Rebuilt each round from the pipes still open, with fds[i] and open[i] describing the
        // same one. Both must be read together: a child blocked on one full pipe would never
        // finish the other.
        std::vector<pollfd> fds;
        std::vector<Source*> open;
        for (auto& s : sources) {
            if (s.pipe->read >= 0) {
                fds.push_back({s.pipe->read, POLLIN, 0});
                open.push_back(&s);
            }
        }
        if (fds.empty()) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // What was read so far is kept. The kill lets the wait below return, with status 128 + 9 =
        // 137 if the signal ended the child.
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        // A timeout returns 0 and an interrupted wait -1; either way the loop goes round and works
        // out the time left anew.
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            failHarness("poll");
        }
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            // Any event leads to a read, a hang-up too, since data may still be waiting; the read
            // returns 0 once the pipe is drained.
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                open[i]->text->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                open[i]->pipe->closeRead();
            }
        }
    }
    int wstatus = 0;
    rusage usage{};  // of this child alone, unlike the process's sum over all its children
    while (::wait4(pid, &wstatus, 0, &usage) < 0) {
        if (errno != EINTR) {
            failHarness("wait4");
        }
    }
    // An exit with 3 gives 3; death by a signal gives 128 plus its number, as shells report it.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    result.cpu = time(usage.ru_utime) + time(usage.ru_stime);
    result.peakKib = usage.ru_maxrss;
    return result;
}

// In the child: standard output and error into the pipes, standard input from input.
// Nothing here allocates: other threads of the parent may hold the allocator's lock.
void redirect(Pipe& out, Pipe& err, const char* input = "/dev/null") {
    if (::dup2(out.write, STDOUT_FILENO) < 0 || ::dup2(err.write, STDERR_FILENO) < 0) {
        ::_exit(126);
    }
    // Opened before the child changes directory, so a relative path counts from the parent's.
    const int in = ::open(input, O_RDONLY);
    if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) {
        const char message[] = "e2e harness: cannot open the standard input\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
}

}  // namespace

Checkout::Checkout(std::string_view top)
    : scratch_("cp-e2e"),
      root_(scratch_.at(top)),
      commandDir_(root_ + "/console/create_project"),
      binary_(commandDir_ + "/create_project") {
    // The hard link spares copying the binary for each checkout. The error_code overload reports
    // failure without throwing, so the copy below can step in.
    fs::create_directories(commandDir_);
    std::error_code linkFailed;
    fs::create_hard_link(CP_BINARY, binary_, linkFailed);
    if (linkFailed) {
        fs::copy_file(CP_BINARY, binary_);  // another file system: a copy keeps the bits
    }
}

Result Checkout::run(const std::vector<std::string>& args, const RunOptions& options) const {
    RunOptions withDefaults = options;
    if (withDefaults.cwd.empty()) {
        withDefaults.cwd = commandDir_;
    }
    return runProgram(binary_, commandLine(args), withDefaults);
}

std::vector<std::string> Checkout::commandLine(const std::vector<std::string>& args) const {
    std::vector<std::string> words{binary_};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

Result runProgram(const std::string& program, std::vector<std::string> args,
                  const RunOptions& options) {
    // After this args[0] exists, which the override below relies on. That override changes only
    // the name the program sees, not which file is executed.
    if (args.empty()) {
        args.push_back(program);
    }
    if (options.argv0) {
        args[0] = *options.argv0;
    }
    // Everything that allocates happens before the fork. The pointer lists refer into args and
    // env, which must stay unchanged until the exec.
    std::vector<std::string> env = childEnvironment(options, options.cwd);
    std::vector<char*> argvPointers = pointers(args);
    std::vector<char*> envPointers = pointers(env);
    const char* input = options.input.empty() ? "/dev/null" : options.input.c_str();
    Pipe out, err;
    const pid_t pid = ::fork();
    if (pid < 0) {
        failHarness("fork");
    }
    if (pid == 0) {
        redirect(out, err, input);
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) {
            const char message[] = "e2e harness: chdir failed\n";
            [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(127);
        }
        // Set in the child after the fork, so the parent keeps its own limit.
        if (options.addressSpace) {
            const rlimit limit{*options.addressSpace, *options.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
                const char message[] = "e2e harness: setrlimit failed\n";
                [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
                ::_exit(127);
            }
        }
        ::execve(program.c_str(), argvPointers.data(), envPointers.data());
        // Reached only when execve fails, as it does not return on success.
        const char message[] = "e2e harness: execve failed\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
    // The parent must give up its write ends, or the pipes would never reach their end and collect
    // would wait until the deadline.
    out.closeWrite();
    err.closeWrite();
    return collect(pid, out, err, options.timeout);
}

// The result points into the strings, so texts must outlive it and not be modified. The closing
// null is what execve needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

}  // namespace e2e
