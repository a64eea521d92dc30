#include "go_judge/judge_support.hpp"

#include <chrono>
#include <cstdlib>

#include "support/checkout.hpp"

namespace judge {

std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::string expectation(const std::vector<create_project::Table>& tables) {
    std::string out;
    for (const create_project::Table& table : tables) {
        if (table.columns.empty()) {
            out += hex(table.name) + "\n";
        }
        for (const create_project::Column& c : table.columns) {
            out += hex(table.name) + "\t" + hex(c.name) + "\t" + hex(c.dataType) + "\t" +
                   hex(c.comment) + "\n";
        }
    }
    return out;
}

Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir) {
    const std::string expectedPath = workDir + "/expected.hex";
    e2e::writeFile(expectedPath, expected);
    const char* path = std::getenv("PATH");
    e2e::RunOptions options;
    options.env["PATH"] = std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "");
    options.timeout = std::chrono::seconds(500);
    const e2e::Result r = e2e::runProgram(
        "/bin/bash", {"bash", CP_GO_JUDGE_SCRIPT, modelsDir, expectedPath, workDir + "/go"},
        options);
    return {r.status, r.out + r.err};
}

}  // namespace judge
