#include "go_judge/judge_support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace judge {

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cp-go-judge-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The Go build cache marks its files read-only; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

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

std::string expectation(const std::vector<Table>& tables) {
    std::string out;
    for (const Table& table : tables) {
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

Outcome shell(const std::string& commandLine) {
    Outcome outcome;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "popen failed: " << commandLine;
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

std::string shellQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir) {
    const std::string expectedPath = workDir + "/expected.hex";
    writeText(expectedPath, expected);
    return shell("PATH=" + shellQuoted(CP_GO_BIN_DIR) + ":\"$PATH\" timeout 500 " +
                 shellQuoted(CP_GO_JUDGE_SCRIPT) + " " + shellQuoted(modelsDir) + " " +
                 shellQuoted(expectedPath) + " " + shellQuoted(workDir + "/go"));
}

void writeText(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

}  // namespace judge
