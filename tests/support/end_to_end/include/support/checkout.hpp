#pragma once
// End-to-end harness: a throwaway checkout holding the real command, and a way to run it
// (or any program) and see everything it left.
//
//   e2e::Checkout co;                       // <tmp>/cp-e2e-XXXXXX/morvane_pluxo/...
//   e2e::Result r = co.run({"-pname", "shop"});
//   EXPECT_EQ(r.out, "Generatting...\nFinshed!\n");
//   EXPECT_EQ(support::readFile(co.commandDir() + "/shop/main.go"), ...);
//
// By default the command runs with argument zero = co.binary() (absolute), working
// directory = co.commandDir(), the test's own environment with PWD set to that working
// directory (as a shell would), standard input from /dev/null and a 60 s limit.
// Everything is removed with the Checkout. checkout.cpp is compiled with CP_BINARY, the
// path of the built command.
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_helpers.hpp"
#include "support/scratch_dir.hpp"

namespace e2e {

// What a finished child process left behind.
struct Result {
    std::string out;                   // all of its standard output
    std::string err;                   // all of its standard error
    int status = -1;                   // exit status, or 128 + signal number when a signal ended it
    bool timedOut = false;             // killed by the harness after RunOptions::timeout
    std::chrono::microseconds cpu{0};  // its processor time, user and system
    long peakKib = 0;                  // its largest resident set
};

struct RunOptions {
    // Argument zero as the child sees it; empty optional = the program's path.
    std::optional<std::string> argv0;
    // Working directory of the child; empty = Checkout::commandDir() (runProgram: unchanged).
    std::string cwd;
    // Changes to the test's environment: a value sets the variable, nullopt removes it.
    // PWD is set to the child's working directory unless named here.
    std::map<std::string, std::optional<std::string>> env;
    std::chrono::seconds timeout{60};
    // The child's address-space limit (RLIMIT_AS) in bytes; none when empty.
    std::optional<std::size_t> addressSpace;
    // The file the child reads as standard input; /dev/null when empty.
    std::string input;
};

// A temporary checkout <tmp>/cp-e2e-XXXXXX/<top>/console/create_project/ holding a copy (or
// hard link) of the built command CP_BINARY as create_project. top may have several elements
// ("we\\ird/morvane_pluxo_v2"), for a checkout that lies or is named otherwise.
class Checkout {
  public:
    explicit Checkout(std::string_view top = "morvane_pluxo");
    Checkout(const Checkout&) = delete;
    Checkout& operator=(const Checkout&) = delete;

    const std::string& scratch() const { return scratch_.path(); }  // <tmp>/cp-e2e-XXXXXX
    const std::string& root() const { return root_; }               // scratch()/<top>
    const std::string& commandDir() const { return commandDir_; }   // root()/console/create_project
    const std::string& binary() const { return binary_; }           // commandDir()/create_project

    // The command line of a run: binary(), then args.
    std::vector<std::string> commandLine(const std::vector<std::string>& args) const;
    // Runs the command with these arguments after argument zero.
    Result run(const std::vector<std::string>& args, const RunOptions& options = {}) const;

  private:
    support::ScratchDir scratch_;  // removed, with everything in it, with the Checkout
    std::string root_, commandDir_, binary_;
};

// Runs program with the whole argument vector args (args[0] is argument zero; an empty
// vector passes args[0] = program). options.argv0 replaces args[0] when set.
Result runProgram(const std::string& program, std::vector<std::string> args,
                  const RunOptions& options = {});

// The texts' characters, then a null pointer: an argument vector or environment for exec,
// valid while texts lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts);

}  // namespace e2e
