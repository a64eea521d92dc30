#pragma once
// Shared by the Go judge tests: a scratch directory, the expectation file the judge reads,
// and a run of tests/go_judge/judge.sh.
#include <string>
#include <string_view>
#include <vector>

#include "console/create_project/catalogue.hpp"

namespace judge {

// A fresh directory below TMPDIR, removed with everything in it when the object goes.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// One expected table: its name and its columns as the server holds them.
struct Table {
    std::string name;
    std::vector<create_project::Column> columns;
};

// The judge's expectation: per column a line of table, column name, data type and
// comment in hexadecimal (a table without columns gets a line with its name alone).
std::string expectation(const std::vector<Table>& tables);

std::string hex(std::string_view bytes);

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs a shell command line with its output captured.
Outcome shell(const std::string& commandLine);

// Runs the judge on the model files of modelsDir against the expectation text.
Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir);

// Writes data to path, replacing the file; the test fails on error.
void writeText(const std::string& path, std::string_view data);

// Single-quotes text for the shell.
std::string shellQuoted(std::string_view text);

}  // namespace judge
