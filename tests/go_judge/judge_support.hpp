#pragma once
// Shared by the Go judge tests: the expectation file the judge reads, and a run of
// tests/go_judge/judge.sh.
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.hpp"
#include "support/checkout.hpp"

namespace judge {

// The judge's expectation: per column a line of table, column name, data type and
// comment in hexadecimal (a table without columns gets a line with its name alone).
std::string expectation(const std::vector<model::Table>& tables);

std::string hex(std::string_view bytes);

// A name quoted for SQL with backquotes.
std::string sqlName(std::string_view name);

// The same expectation read from the test server: every column of the databases' tables.
std::string serverExpectation(const std::vector<std::string>& databases);

// The names of the database's tables on the test server, joined by commas as -table
// takes them.
std::string tableList(const std::string& database);

struct Outcome {
    int status = -1;
    std::string output;  // standard output, then standard error
};

// Runs the go command with these arguments in workDir, offline, with a build cache and
// GOPATH of its own below workDir, so nothing of the user's Go setup is read or changed.
Outcome runGo(const std::vector<std::string>& args, const std::string& workDir);

// Runs gofmt -l -w on the directory: every Go file there formatted in place.
Outcome gofmt(const std::string& dir);

// The model files that gofmt formats are left alone by a rerun over the same schema; when
// one column of the table changes (the first column of the first table of the database,
// renamed), exactly that table's model is written anew, in gofmt's layout. The checkout's models
// must be those of a run of the command with args, whose settings name the database.
void expectFormattedModelsKept(const e2e::Checkout& checkout, const std::vector<std::string>& args,
                               const std::string& database);

// gofmt as judge of the tool's gofmt layout: each model of modelsDir (in the fixed layout)
// laid out by model::gofmtLayout must be byte for byte what gofmt makes of it. A model the
// layout declines must be one whose comment gofmt moves to the head of the file as a build
// constraint. Works in workDir; the output names each model that differs.
Outcome gofmtLayoutVerdict(const std::string& modelsDir, const std::string& workDir);

// Runs the judge on the model files of modelsDir against the expectation text, with the
// Go toolchain found at configure time first on the search path; gofmtLayoutVerdict first.
Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir);

}  // namespace judge
