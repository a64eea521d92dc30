// Runs commands interleaved (A B A B ...) and reports, per command, the medians of wall
// time and CPU time and the largest peak resident set, all from wait4() of the child.
//
//   cp_measure RUNS WARMUP [--before PREPFILE] ARGFILE...
//
// Each ARGFILE holds one argument vector, its elements ended by NUL bytes (printf '%s\0');
// the first element is the program's path. "--before PREPFILE" belongs to the ARGFILE after
// it: that command (an argument vector in the same form) runs untimed right before every
// run of it, to put its files into the state the run is to find (an empty model
// directory, or a few models that differ from what will be written). The child's standard input and
// output are /dev/null; its standard error is this program's. A child that does not exit with
// status 0 stops the measurement with status 1, so that a failed run is never timed. WARMUP rounds
// run first and are not counted. One line per ARGFILE on standard output, tab-separated:
//   argfile  median_wall_s  median_cpu_s  median_user_s  median_sys_s  max_rss_kib
//   min_wall_s  max_wall_s
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Sample {
    double wall = 0;
    double user = 0;
    double sys = 0;
    long maxRssKib = 0;
};

struct Command {
    std::string file;
    std::vector<std::string> argv;
    std::vector<std::string> before;  // untimed preparation; empty for none
    std::vector<Sample> samples;
};

double seconds(const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

std::vector<std::string> readArgv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> argv;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        argv.push_back(text.substr(start, end - start));
    }
    return argv;
}

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "cp_measure: %s\n", what.c_str());
    std::exit(1);
}

Sample runOnce(const std::string& file, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        die(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);  // standard error stays: it tells why a run failed
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            die(std::string("wait4: ") + std::strerror(errno));
        }
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        die(file + ": " + args[0] + " ended with status " +
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
    }
    return {std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime),
            seconds(usage.ru_stime), usage.ru_maxrss};
}

template <typename Get>
double median(const std::vector<Sample>& samples, Get get) {
    std::vector<double> values;
    for (const Sample& s : samples) {
        values.push_back(get(s));
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        die("usage: cp_measure RUNS WARMUP ARGFILE...");
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    if (runs < 1 || warmup < 0) {
        die("RUNS must be at least 1 and WARMUP at least 0");
    }
    std::vector<Command> commands;
    std::vector<std::string> before;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) {
            before = readArgv(argv[++i]);
            if (before.empty()) {
                die(std::string(argv[i]) + ": no argument vector");
            }
            continue;
        }
        Command c{argv[i], readArgv(argv[i]), std::move(before), {}};
        before.clear();
        if (c.argv.empty()) {
            die(std::string(argv[i]) + ": no argument vector");
        }
        commands.push_back(std::move(c));
    }
    for (int round = 0; round < warmup + runs; ++round) {
        for (Command& c : commands) {
            if (!c.before.empty()) {
                runOnce(c.file + " (before)", c.before);
            }
            const Sample s = runOnce(c.file, c.argv);
            if (round >= warmup) {
                c.samples.push_back(s);
            }
        }
    }
    for (const Command& c : commands) {
        long rss = 0;
        double lo = c.samples.front().wall;
        double hi = lo;
        for (const Sample& s : c.samples) {
            rss = std::max(rss, s.maxRssKib);
            lo = std::min(lo, s.wall);
            hi = std::max(hi, s.wall);
        }
        std::printf("%s\t%.6f\t%.6f\t%.6f\t%.6f\t%ld\t%.6f\t%.6f\n", c.file.c_str(),
                    median(c.samples, [](const Sample& s) { return s.wall; }),
                    median(c.samples, [](const Sample& s) { return s.user + s.sys; }),
                    median(c.samples, [](const Sample& s) { return s.user; }),
                    median(c.samples, [](const Sample& s) { return s.sys; }), rss, lo, hi);
    }
    return 0;
}
