/*
 * Supports the Go judge tests on two sides: it states what the models should hold, and it runs the
 * Go tools and compares the results. The expected text comes either from tables in memory or from
 * the server's information_schema, both as lines of tab-separated hexadecimal fields. runJudge
 * takes such a text, first puts the models through gofmtLayoutVerdict, and hands them to the judge
 * script if that passes. Outcomes carry an exit status with the combined output, while
 * expectFormattedModelsKept reports through gtest assertions and changes the database schema as it
 * goes.
 */
#include "go_judge/judge_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "golang/gofmt_layout.hpp"
#include "model/file_names.hpp"
#include "support/checkout.hpp"
#include "support/file_helpers.hpp"
#include "support/file_stamps.hpp"
#include "support/mariadb_fixture.hpp"
#include "support/messages.hpp"
#include "tool/hex.hpp"

namespace judge {

namespace {

// The test's environment with the Go toolchain found at configure time first on the path.
e2e::RunOptions withGo() {
    const char* path = std::getenv("PATH");
    e2e::RunOptions options;
    options.env["PATH"] = std::string(CP_GO_BIN_DIR) + ":" + (path != nullptr ? path : "");
    options.timeout = std::chrono::seconds(500);
    return options;
}

// The bytes of a text in hexadecimal, as the server's HEX() gives them.
std::string unhex(std::string_view digits) {
    std::string out;
    // Takes two digits at a time, so "4142" becomes "AB"; an odd digit at the end would be
    // dropped. std::stoi throws on a pair that does not start with a hexadecimal digit.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    }
    return out;
}

// Renames the first column of the database's first table (in name order); that table's
// name.
std::string renameOneColumn(const std::string& database) {
    // HEX() keeps tabs and line ends inside names out of the row, so the first tab and the first
    // line end are sure to be the separators.
    const std::string row = support::sql(
        "SELECT HEX(table_name), HEX(column_name) FROM information_schema.COLUMNS "
        "WHERE table_schema = '" +
        database + "' ORDER BY table_name, ordinal_position LIMIT 1");
    const std::size_t tab = row.find('\t');
    const std::string table = unhex(row.substr(0, tab));
    // For the row "7431\t6964\n" the tab is at 4 and the line end at 9, so the length is 9 - 4 - 1
    // = 4 and the column is "6964", or "id".
    const std::string column = unhex(row.substr(tab + 1, row.find('\n') - tab - 1));
    support::sql("ALTER TABLE " + sqlName(database) + "." + sqlName(table) + " RENAME COLUMN " +
                 sqlName(column) + " TO cp_renamed_column");
    return table;
}

std::map<std::string, std::string> contentsOf(const std::string& dir,
                                              const std::map<std::string, support::Stamp>& files) {
    // Keyed by the same file names as the stamps, so that a caller can look up each stamped file
    // with at(). The directory must end in a slash, as the names are appended directly.
    std::map<std::string, std::string> contents;
    for (const auto& [file, stamp] : files) {
        contents[file] = support::readFile(dir + file).value_or("(unreadable)");
    }
    return contents;
}

}  // namespace

std::string hex(std::string_view bytes) {
    std::string out;
    out.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Where char is signed, the byte C3 would be -61 and its shift negative; as unsigned it
        // splits into 12 and 3.
        const auto b = static_cast<unsigned char>(c);
        out += tool::HexDigit(b >> 4);
        out += tool::HexDigit(b & 0xF);
    }
    return out;
}

std::string sqlName(std::string_view name) {
    std::string out = "`";
    for (const char c : name) {
        // A backquote inside the name is doubled, or it would end the quoting early: a`b becomes
        // `a``b`.
        out += c == '`' ? "``" : std::string(1, c);
    }
    return out + "`";
}

std::string expectation(const std::vector<model::Table>& tables) {
    std::string out;
    for (const model::Table& table : tables) {
        // The loop below adds nothing for such a table, which would then be missing from the
        // expectation.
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
        // The first name opens with a quote alone and later ones with a comma before it: a and b
        // give 'a', 'b'. At least one database is needed, since an empty IN () is not valid SQL.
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
    // The result is passed on as a command argument, where the client's line end would become part
    // of the last table name.
    while (!list.empty() && list.back() == '\n') {
        list.pop_back();
    }
    return list;
}

Outcome runGo(const std::vector<std::string>& args, const std::string& workDir) {
    e2e::RunOptions options = withGo();
    options.cwd = workDir;
    // The first entry spells out std::pair because the element type is deduced from it; the bare
    // braces after it could not supply one. With GOPROXY off no module is downloaded,
    // GOTOOLCHAIN=local keeps go from switching to another toolchain, and -mod=mod lets it update
    // go.mod itself.
    for (const auto& [name, value] : {std::pair{"GOPROXY", "off"},
                                      {"GOSUMDB", "off"},
                                      {"GOENV", "off"},
                                      {"GOWORK", "off"},
                                      {"GO111MODULE", "on"},
                                      {"CGO_ENABLED", "0"},
                                      {"GOTOOLCHAIN", "local"},
                                      {"GOFLAGS", "-mod=mod"}}) {
        options.env[name] = value;
    }
    options.env["GOCACHE"] = workDir + "/gocache";
    options.env["GOPATH"] = workDir + "/gopath";
    options.env["HOME"] = workDir;
    std::vector<std::string> argv = {"go"};
    argv.insert(argv.end(), args.begin(), args.end());
    const e2e::Result r = e2e::runProgram(std::string(CP_GO_BIN_DIR) + "/go", argv, options);
    return {r.status, r.out + r.err};
}

Outcome gofmt(const std::string& dir) {
    // With -l the names of the files whose formatting changed go to standard output, so a
    // successful run with empty output means that nothing needed formatting.
    const e2e::Result r = e2e::runProgram(std::string(CP_GO_BIN_DIR) + "/gofmt",
                                          {"gofmt", "-l", "-w", dir}, withGo());
    return {r.status, r.out + r.err};
}

void expectFormattedModelsKept(const e2e::Checkout& checkout, const std::vector<std::string>& args,
                               const std::string& database) {
    const std::string models = checkout.commandDir() + "/models/";
    const Outcome formatted = gofmt(models);
    ASSERT_EQ(formatted.status, 0) << formatted.output;
    // Stamps are taken after gofmt, which writes the files itself, and before the rerun, so a
    // changed stamp points to the rerun.
    std::map<std::string, support::Stamp> stamps = support::backdate(models);
    ASSERT_FALSE(stamps.empty());
    // gofmt names each file it changed: every model, as none is laid out as gofmt would.
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count(formatted.output.begin(), formatted.output.end(), '\n')),
              stamps.size())
        << formatted.output;
    const std::map<std::string, std::string> before = contentsOf(models, stamps);

    const e2e::Result rerun = checkout.run(args);
    ASSERT_EQ(rerun.status, 0) << rerun.out << rerun.err;
    EXPECT_EQ(rerun.out, support::kStart + support::kEnd);
    std::size_t kept = 0;
    for (const auto& [file, stamp] : stamps) {
        // Both the stamp and the bytes must match. A file that has vanished reads as an empty
        // optional, which equals no string.
        const bool same = support::untouched(models + file, stamp) &&
                          support::readFile(models + file) == before.at(file);
        EXPECT_TRUE(same) << file << " was written again; gofmt had left\n"
                          << before.at(file) << "\nand now it holds\n"
                          << support::readFile(models + file).value_or("");
        kept += same ? 1 : 0;
    }
    EXPECT_EQ(kept, stamps.size());

    // The rename happens here, between the two reruns: the first must see the old schema and the
    // second the new one.
    const std::string changed = model::modelFileStem(renameOneColumn(database)) + ".go";
    ASSERT_EQ(stamps.count(changed), 1u) << changed;
    // Fresh stamps make the next check measure the second rerun alone.
    stamps = support::backdate(models);
    const e2e::Result afterChange = checkout.run(args);
    ASSERT_EQ(afterChange.status, 0) << afterChange.out << afterChange.err;
    for (const auto& [file, stamp] : stamps) {
        // Comparing two truth values checks both directions: the renamed table's model must have
        // been written, and the others must not.
        EXPECT_EQ(support::untouched(models + file, stamp), file != changed) << file;
    }
    const std::string rewritten = support::readFile(models + changed).value_or("");
    EXPECT_NE(rewritten.find("cp_renamed_column"), std::string::npos) << rewritten;
    // It replaced a model in gofmt's layout, so it comes in that layout: gofmt has nothing
    // to change in the directory. A model to which gofmt gave a build constraint at its head
    // is no model of the tool's any more, and its successor comes in the fixed layout.
    if (!before.at(changed).starts_with("//go:build")) {
        EXPECT_EQ(gofmt(models).output, "") << rewritten;
    }
}

Outcome gofmtLayoutVerdict(const std::string& modelsDir, const std::string& workDir) {
    const std::string dir = workDir + "/gofmt-layout/";
    // A work directory may serve several calls, and models left from an earlier one would be
    // formatted along with these.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::map<std::string, std::optional<std::string>> laidOut;
    for (const std::string& file : support::listTree(modelsDir)) {
        if (!file.ends_with(".go")) {
            continue;
        }
        const std::string fixed = support::readFile(modelsDir + "/" + file).value_or("");
        // gofmt works on this copy, so modelsDir keeps the fixed layout. The expected layout is
        // computed from the same text before gofmt runs.
        support::writeFile(dir + file, fixed);
        laidOut[file] = golang::gofmtLayout(fixed);
    }
    // Without this, a directory with no models would pass, as there would be nothing to compare.
    if (laidOut.empty()) {
        return {1, "gofmt layout: no model in " + modelsDir};
    }
    if (const Outcome formatted = gofmt(dir); formatted.status != 0) {
        return formatted;
    }
    Outcome verdict{0, ""};
    for (const auto& [file, layout] : laidOut) {
        const std::string byGofmt = support::readFile(dir + file).value_or("");
        // An empty layout means the text was declined, which is right only if gofmt's result
        // begins with a build constraint; otherwise the two texts must be equal.
        const bool same = layout ? *layout == byGofmt : byGofmt.starts_with("//go:build");
        if (!same) {
            // The loop goes on after a mismatch, so one verdict shows each differing model in both
            // forms.
            verdict.status = 1;
            verdict.output += "gofmt layout of " + file + ":\n" + layout.value_or("(declined)\n") +
                              "gofmt:\n" + byGofmt + "\n";
        }
    }
    return verdict;
}

Outcome runJudge(const std::string& modelsDir, const std::string& expected,
                 const std::string& workDir) {
    if (Outcome layout = gofmtLayoutVerdict(modelsDir, workDir); layout.status != 0) {
        return layout;
    }
    const std::string expectedPath = workDir + "/expected.hex";
    support::writeFile(expectedPath, expected);
    e2e::RunOptions options = withGo();
    options.env["CP_GO_JUDGE_CACHE"] = CP_GO_JUDGE_CACHE;
    // The first "bash" is the program's own name; the script then gets the models, the expectation
    // file and its work directory as $1, $2 and $3.
    const e2e::Result r = e2e::runProgram(
        "/bin/bash", {"bash", CP_GO_JUDGE_SCRIPT, modelsDir, expectedPath, workDir + "/go"},
        options);
    return {r.status, r.out + r.err};
}

}  // namespace judge
