#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/namesakes.hpp"
#include "model/renderer.hpp"
#include "support/file_helpers.hpp"
#include "support/model_dir.hpp"

namespace {

using namespace model;
using namespace support;

// The namesake check, seen through the writing step.
class Namesakes : public WriteModels {};

// Distinct names of one run that would declare one type are refused together, with one
// line naming them, and nothing of theirs is written; the run's other tables are. A name
// given twice is one name.
TEST_F(Namesakes, NamesThatDeclareOneTypeAreRefused) {
    const struct {
        const char* title;
        std::vector<std::string> tables;
        std::vector<std::string> lines;
        std::vector<std::string> files;
    } cases[] = {
        {"one file",
         {"user_info", "ok", "UserInfo"},
         {"表“user_info”、“UserInfo”的模型同名，均未生成！\n"},
         {"Ok.go"}},
        {"two files, one type", {"a b", "a-b"}, {"表“a b”、“a-b”的模型同名，均未生成！\n"}, {}},
        {"three names, repeated",
         {"a b", "a-b", "a b", "a.b", "q/r", "q_r", "q-r"},
         {"表“a b”、“a-b”、“a.b”的模型同名，均未生成！\n",
          "表“q/r”、“q-r”的模型同名，均未生成！\n"},
         {"QR.go"}},
        {"a leading sign and X", {"_", "x"}, {"表“_”、“x”的模型同名，均未生成！\n"}, {}},
        // Go refuses a package with two file names equal but for letter case.
        {"file names equal but for case",
         {"user", "USER", "ok"},
         {"表“user”、“USER”的模型同名，均未生成！\n"},
         {"Ok.go"}},
        {"Kelvin sign", {"k", "\u212A"}, {"表“k”、“\u212A”的模型同名，均未生成！\n"}, {}},
        // Folding, not lower-casing: "ſ" and "ς" lower-case to themselves.
        {"long s", {"a\u017F", "as"}, {"表“a\u017F”、“as”的模型同名，均未生成！\n"}, {}},
        {"final sigma",
         {"a\u03C2", "a\u03C3"},
         {"表“a\u03C2”、“a\u03C3”的模型同名，均未生成！\n"},
         {}},
        {"one set by type and by case",
         {"a b", "A-B", "a-b"},
         {"表“a b”、“A-B”、“a-b”的模型同名，均未生成！\n"},
         {}},
        {"the same name twice", {"t", "t"}, {}, {"T.go"}},
        // Each set's line comes where its first table does.
        {"interleaved sets",
         {"a", "B", "b", "A"},
         {"表“a”、“A”的模型同名，均未生成！\n", "表“B”、“b”的模型同名，均未生成！\n"},
         {}},
        // Signs a file name cannot hold become "_": a reserved name's file can meet another's.
        {"signs that become one file",
         {"a;b", "a<b", "ok"},
         {"表“a;b”、“a<b”的模型同名，均未生成！\n"},
         {"Ok.go"}},
        {"a reserved name and its file",
         {"aux", "aux;"},
         {"表“aux”、“aux;”的模型同名，均未生成！\n"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        const tool::Outcome outcome = write("", oneColumnTables(c.tables));
        EXPECT_EQ(failureLines(outcome), c.lines);
        EXPECT_FALSE(outcome.fatal);
        EXPECT_EQ(tree("models"), c.files);
    }
}

// A file an earlier run left that declares a table's type under another file name, by the
// names' rule: the table is refused with a line naming both, and the file stays. A file of
// the same name is replaced; files Go leaves out, or named by hand, do not count.
TEST_F(Namesakes, EarlierFileOfTheSameTypeUnderAnotherNameRefusesTheTable) {
    const std::vector<Column> columns{{"id", "int", ""}};
    const struct {
        const char* title;
        std::string earlier;
        std::string table;
        std::string line;  // empty: the model is written
        std::string file;
    } cases[] = {
        {"other spelling", "A b.go", "a-b", "表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
         "A-b.go"},
        {"earlier rule for a slash", "A_linux.go", "a/linux",
         "表“a/linux”的模型与已有的“A_linux.go”同名，未生成！\n", "A-linux.go"},
        {"earlier test file", "A_test.go", "a/test",
         "表“a/test”的模型与已有的“A_test.go”同名，未生成！\n", "A-test.go"},
        {"hand-written, equal but for case", "user.go", "user",
         "表“user”的模型与已有的“user.go”同名，未生成！\n", "User.go"},
        // A file an earlier run wrote under a name that Go, Windows or module zips refuse
        // declares the type of the model that now gets another name.
        {"leading sign", "-x.go", "-x", "表“-x”的模型与已有的“-x.go”同名，未生成！\n", "X-x.go"},
        {"leading blank", " x.go", " x", "表“ x”的模型与已有的“ x.go”同名，未生成！\n", "X x.go"},
        {"reserved on Windows", "Aux.go", "aux", "表“aux”的模型与已有的“Aux.go”同名，未生成！\n",
         "Aux_.go"},
        {"sign modules refuse", "A:b.go", "a:b", "表“a:b”的模型与已有的“A:b.go”同名，未生成！\n",
         "A_b.go"},
        // A digit beyond ASCII stays in the type but not in the file name, of either rule.
        {"digit beyond ASCII", "\xD9\xA3k.go", "\xD9\xA3k",
         "表“\xD9\xA3k”的模型与已有的“\xD9\xA3k.go”同名，未生成！\n", "X_k.go"},
        {"digit beyond ASCII, the file of another spelling", "X_-k.go", "\xD9\xA3 k",
         "表“\xD9\xA3 k”的模型与已有的“X_-k.go”同名，未生成！\n", "X_ k.go"},
        {"same file", "A b.go", "a b", "", "A b.go"},
        {"left out by Go", ".A b.go", "a-b", "", "A-b.go"},
        {"left out by Go, of the same type", ".hidden.go", ".hidden", "", "X.hidden.go"},
        {"named by hand", "helpers.go", "xhelpers", "", "Xhelpers.go"},
        {"not Go", "A b.txt", "a-b", "", "A-b.go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        std::filesystem::create_directories(dir("models"));
        support::writeFile(dir("models/") + c.earlier, "left by hand");
        const tool::Outcome outcome = write("", {{c.table, columns}, {"other", columns}});
        ASSERT_EQ(outcome.failures.size(), c.line.empty() ? 0u : 1u);
        if (!c.line.empty()) {
            EXPECT_EQ(outcome.failures[0].text, c.line);
        }
        std::vector<std::string> files{c.earlier, "Other.go"};
        if (c.line.empty() && c.file != c.earlier) {
            files.push_back(c.file);
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(tree("models"), files);
        EXPECT_EQ(support::readFile(dir("models/") + c.earlier),
                  c.file == c.earlier ? renderModel(c.table, columns) : "left by hand");
    }
}

// The entries of the model directory count only when it was listed through: a listing that
// fails part way refuses no model by the entries it gave before the failure.
TEST_F(Namesakes, EntriesOfAListingThatFailedPartWayDoNotCount) {
    const struct {
        const char* title;
        bool listedThrough;
        std::vector<std::string> lines;
    } cases[] = {
        {"listed through", true, {"表“a-b”的模型与已有的“A b.go”同名，未生成！\n"}},
        {"failed part way", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const Refusals refusals =
            refusedModels(oneColumnTables({"a-b", "ok"}), [&](const tool::EntryVisitor& visit) {
                visit("A b.go");
                return c.listedThrough;
            });
        std::vector<std::string> lines;
        for (const tool::Error& line : refusals.lines) {
            lines.push_back(line.text);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(refusals.refused, (std::vector<bool>{!c.lines.empty(), false}));
    }
}

// Several earlier files that a model would clash with: its line names the first in name
// order of those equal but for letter case, else of those of its type; the lines come in
// the order of the tables, whatever order the directory lists its files in.
TEST_F(Namesakes, AmongSeveralEarlierFilesTheLineNamesTheFirst) {
    const struct {
        const char* title;
        std::vector<std::string> earlier;
        std::vector<std::string> tables;
        std::vector<std::string> lines;
    } cases[] = {
        {"by case before by type",
         {"a-B.go", "A b.go", "a-b.go", "A-B.go", "a-b.txt"},
         {"a-b"},
         {"表“a-b”的模型与已有的“A-B.go”同名，未生成！\n"}},
        {"the first of the type beside its own file",
         {"A.b.go", "A-b.go", "A_b.go", "A b.go"},
         {"a-b"},
         {"表“a-b”的模型与已有的“A b.go”同名，未生成！\n"}},
        // Each table beside two files of its type: however the directory orders them,
        // taking the first or the last met names the wrong one for some of the tables.
        {"the first of two for each table",
         {"A b.go", "A.b.go", "C d.go", "C.d.go", "E f.go", "E.f.go", "G h.go", "G.h.go", "I j.go",
          "I.j.go", "K l.go", "K.l.go"},
         {"a-b", "c-d", "e-f", "g-h", "i-j", "k-l"},
         {"表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
          "表“c-d”的模型与已有的“C d.go”同名，未生成！\n",
          "表“e-f”的模型与已有的“E f.go”同名，未生成！\n",
          "表“g-h”的模型与已有的“G h.go”同名，未生成！\n",
          "表“i-j”的模型与已有的“I j.go”同名，未生成！\n",
          "表“k-l”的模型与已有的“K l.go”同名，未生成！\n"}},
        {"in the order of the tables",
         {"A b.go", "Q r.go", "M n.go"},
         {"q-r", "ok", "a-b", "m-n"},
         {"表“q-r”的模型与已有的“Q r.go”同名，未生成！\n",
          "表“a-b”的模型与已有的“A b.go”同名，未生成！\n",
          "表“m-n”的模型与已有的“M n.go”同名，未生成！\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove_all(dir("models"));
        std::filesystem::create_directories(dir("models"));
        for (const std::string& file : c.earlier) {
            support::writeFile(dir("models/") + file, "left by hand");
        }
        EXPECT_EQ(failureLines(write("", oneColumnTables(c.tables))), c.lines);
        for (const std::string& file : c.earlier) {
            EXPECT_EQ(support::readFile(dir("models/") + file), "left by hand") << file;
        }
    }
}

}  // namespace
