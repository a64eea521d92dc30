#include "go_judge/judge_support.hpp"

#include <chrono>
#include <cstdlib>

#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"
#include "tool/hex.hpp"

namespace judge {

std::string hex(std::string_view bytes) {
    std::string out;
    out.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += tool::HexDigit(b >> 4);
        out += tool::HexDigit(b & 0xF);
    }
    return out;
}

std::string expectation(const std::vector<model::Table>& tables) {
    std::string out;
    for (const model::Table& table : tables) {
        if (table.columns.empty()) {
            out += hex(table.name) + "\n";
        }
        for (const model::Column& c : table.columns) {
            out += hex(table.name) + "\t" + hex(c.name) + "\t" + hex(c.dataType) + "\t" +
                   hex(c.comment) + "\n";
        }
    }
    return out;
}

std::string serverExpectation(const std::vector<std::string>& databases) {
    std::string schemas;
    for (const std::string& database : databases) {
        schemas += (schemas.empty() ? "'" : ", '") + database + "'";
    }
    return support::sql(
        "SELECT HEX(table_name), HEX(column_name), HEX(data_type), HEX(column_comment) "
        "FROM information_schema.COLUMNS WHERE table_schema IN (" +
        schemas + ") ORDER BY table_schema, table_name, ordinal_position");
}

std::string tableList(const std::string& database) {
    std::string list = support::sql(
        "SELECT GROUP_CONCAT(table_name ORDER BY table_name SEPARATOR ',') "
        "FROM information_schema.TABLES WHERE table_schema = '" +
        database + "'");
    while (!list.empty() && list.back() == '\n') {
        list.pop_back();
    }
    return list;
}

Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir) {
    const std::string expectedPath = workDir + "/expected.hex";
    e2e::writeFile(expectedPath, expected);
    const char* path = std::getenv("PATH");
    e2e::RunOptions options;
    options.env["PATH"] = std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "");
    options.env["CP_GO_JUDGE_CACHE"] = CP_GO_JUDGE_CACHE;
    options.timeout = std::chrono::seconds(500);
    const e2e::Result r = e2e::runProgram(
        "/bin/bash", {"bash", CP_GO_JUDGE_SCRIPT, modelsDir, expectedPath, workDir + "/go"},
        options);
    return {r.status, r.out + r.err};
}

}  // namespace judge
