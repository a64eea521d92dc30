#pragma once
// Shared by the Go judge tests: the expectation file the judge reads, and a run of
// tests/go_judge/judge.sh.
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.hpp"

namespace judge {

// The judge's expectation: per column a line of table, column name, data type and
// comment in hexadecimal (a table without columns gets a line with its name alone).
std::string expectation(const std::vector<model::Table>& tables);

std::string hex(std::string_view bytes);

// The same expectation read from the test server: every column of the databases' tables.
std::string serverExpectation(const std::vector<std::string>& databases);

// The names of the database's tables on the test server, joined by commas as -table
// takes them.
std::string tableList(const std::string& database);

struct Outcome {
    int status = -1;
    std::string output;  // standard output, then standard error
};

// Runs the judge on the model files of modelsDir against the expectation text, with the
// Go toolchain found at configure time first on the search path.
Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir);

}  // namespace judge
