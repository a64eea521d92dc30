/*
 * Builds the texts that carry a name, a path or words from the run, while the fixed ones stay
 * constants in the header. Each function copies its arguments into a new string, so the caller's
 * views need not outlive the call, and nothing is printed or remembered here. The usage text and
 * the Chinese failure lines end in their own line feed; the English causes, notes and hints do
 * not, so whoever prints them must end the line. Names go in as given, with no escaping of quotes
 * or control characters.
 */
#include "messages/messages.hpp"

namespace messages {
namespace {

// Table names as the namesake lines list them: “a”、“b”.
std::string quotedTableNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) {
        // The quotes are added even for an empty name, so text is empty only before the first name
        // and the separator never leads. An empty list gives an empty string.
        text += (text.empty() ? "“" : "、“") + std::string(name) + "”";
    }
    return text;
}

}  // namespace

std::string usageText(std::string_view programName) {
    return "Usage of " + std::string(programName) +
           ":\n"
           "  -pname string\n"
           "    \t项目名\n"
           "  -table string\n"
           "    \t需要生成字段的表名，多个表名用,隔开\n";
}

std::string unmatchedTableLine(std::string_view name) {
    return "表“" + std::string(name) + "”不存在或无权访问！\n";
}

// It begins as the unmatched-table line does, says what its cause says ("only some columns
// may be read", 有权 answering that line's 无权 "no right"), and ends as the namesake lines
// do ("not generated"): the table is there, its model is what was left out.
std::string partlyReadableTableLine(std::string_view name) {
    return "表“" + std::string(name) + "”仅部分列有权读取，未生成！\n";
}

std::string namesakesLine(const std::vector<std::string_view>& names) {
    return "表" + quotedTableNames(names) + "的模型同名，均未生成！\n";
}

std::string namesakeOfFileLine(std::string_view name, std::string_view file) {
    // A list of one, so that the table is quoted exactly as in the line for several tables.
    return "表" + quotedTableNames({name}) + "的模型与已有的“" + std::string(file) +
           "”同名，未生成！\n";
}

std::string outsideCheckoutText(std::string_view executableDir) {
    return "the executable must lie inside a checkout of the code base (below a directory "
           "named morvane_pluxo, or in a checkout's console/create_project), not in \"" +
           std::string(executableDir) +
           "\": copy or build it into <checkout>/console/create_project and start it there, "
           "by its path (<checkout>/console/create_project/create_project -table <names>) or "
           "as ./create_project from that directory";
}

std::string foundThroughPathNote(std::string_view workingDir) {
    return "the command was started by its bare name, found through PATH, so it wrote "
           "relative to the working directory \"" +
           std::string(workingDir) +
           "\", which is no checkout's console/create_project: start it by its path, as "
           "<checkout>/console/create_project/create_project, to write beside it";
}

std::string readOnlyCause(std::string_view dir) {
    return "\"" + std::string(dir) +
           "\" lies on a read-only file system, and the project and the models are made beside "
           "the executable: start the command from a checkout on a writable file system";
}

std::string unreadWordsCause(const std::vector<std::string>& words) {
    std::string typed;
    for (const std::string& word : words) {
        typed += (typed.empty() ? "" : " ") + word;
    }
    // front() on an empty vector is undefined, so an empty list shows the placeholder <name> in
    // the two examples.
    const std::string first = words.empty() ? std::string("<name>") : words.front();
    // For the words a and b this reads "a b" were not read, then suggests -table a or -pname a;
    // only a single word takes "was".
    return "nothing was done: the options end at the first word that is not one, so \"" + typed +
           "\" " + (words.size() == 1 ? "was" : "were") +
           " not read; options come first, as in \"-table " + first + "\" or \"-pname " + first +
           "\"";
}

std::string unmatchedTableCause(std::string_view name, std::string_view database) {
    const std::string table = "table \"" + std::string(name) + "\": ";
    // An empty database name means the search was not limited to one, so the text must not name
    // one.
    if (database.empty()) {
        return table + "no database that the account may see holds a table of that name";
    }
    return table + "the database \"" + std::string(database) +
           "\" holds no table of that name that the account may see";
}

std::string partlyReadableTableCause(std::string_view name) {
    return "table \"" + std::string(name) + "\": the account may read only some of its columns";
}

std::string unmatchedTableHint(std::string_view name, const std::vector<std::string>& nearest) {
    std::string hint;
    // front() and back() need a name that is not empty. Only the space counts as a blank here, not
    // a tab.
    const bool leading = !name.empty() && name.front() == ' ';
    const bool trailing = !name.empty() && name.back() == ' ';
    if (leading || trailing) {
        hint += std::string("the name ") +
                (leading && trailing ? "begins and ends"
                 : leading           ? "begins"
                                     : "ends") +
                " with a blank, which is part of it: separate the names by \",\" alone";
    }
    // The "; " is needed only when the remark on blanks already stands in hint.
    if (!nearest.empty()) {
        hint += hint.empty() ? "did you mean " : "; did you mean ";
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            // The first name is tested before the last, so a lone name gets no " or ". Three names
            // a, b and c read "a", "b" or "c"?
            hint += i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ";
            hint += "\"" + nearest[i] + "\"";
        }
        hint += "?";
    }
    return hint;
}

std::string unholdableTableCause(std::string_view shownName, bool notUtf8) {
    return "table \"" + std::string(shownName) + "\": " +
           (notUtf8 ? "the name is not UTF-8" : "the name holds a character beyond U+FFFF") +
           ", and no server holds such a table name, so no table has it";
}

std::string unjudgedTableNote(std::string_view name, std::string_view why) {
    // The server's words go last, after the colon, so their own punctuation cannot break the
    // sentence.
    return "table \"" + std::string(name) +
           "\": this account cannot read the table, so whether it may read every column is "
           "not known; its model is written from the columns the information schema shows: " +
           std::string(why);
}

}  // namespace messages
