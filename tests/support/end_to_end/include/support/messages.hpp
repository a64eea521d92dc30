#pragma once
// The lines the command prints, byte for byte as it prints them: written out apart from the
// command's own messages.hpp, so that a changed byte there fails a test.
#include <string>

namespace support {

inline const std::string kStart = "Generatting...\n";
inline const std::string kEnd = "Finshed!\n";
inline const std::string kNoOption = "请指定参数！\n";
// The usage text as the user reads it, after an option error or for help.
inline std::string usage(const std::string& program) {
    return "Usage of " + program +
           ":\n"
           "  -pname string\n"
           "    \t项目名\n"
           "  -table string\n"
           "    \t需要生成字段的表名，多个表名用,隔开\n";
}
// The three database lines, named for what they tell the user: no client handle ("database
// connection failed"), the table information not read (a statement not prepared, and every
// way the connection cannot be made), the connection failed (a statement not executed, or
// its rows cut short).
inline const std::string kDatabaseConnectionFailed = "数据库连接失败！\n";
inline const std::string kTableInfoNotRead = "表信息获取失败！\n";
inline const std::string kConnectionFailed = "连接失败！\n";
// A name that matched no table the account may see.
inline std::string unmatchedLine(const std::string& name) {
    return "表“" + name + "”不存在或无权访问！\n";
}

// A table of which the account may read only some columns, and the cause beside it.
inline std::string partlyReadableLine(const std::string& name) {
    return "表“" + name + "”仅部分列有权读取，未生成！\n";
}
inline std::string partlyReadableCause(const std::string& name) {
    return "create_project: table \"" + name +
           "\": the account may read only some of its columns\n";
}

// The panic's text when the settings are needed and the executable lies in no checkout.
inline std::string outsideCheckout(const std::string& executableDir) {
    return "the executable must lie inside a checkout of the code base (below a directory "
           "named morvane_pluxo, or in a checkout's console/create_project), not in \"" +
           executableDir +
           "\": copy or build it into <checkout>/console/create_project and start it there, "
           "by its path (<checkout>/console/create_project/create_project -table <names>) or "
           "as ./create_project from that directory";
}

// The start of each line on standard error that gives the cause of a failure line.
inline const std::string kCauseStart = "create_project: ";
// The start of each note in a run that may otherwise succeed.
inline const std::string kWarningStart = "create_project: warning: ";

// The cause of unmatchedLine(name), with settings that name this database ("" for none),
// and what may have been meant, when anything.
inline std::string unmatchedCause(const std::string& name, const std::string& dbName,
                                  const std::string& meant = "") {
    return kCauseStart + "table \"" + name + "\": " +
           (dbName.empty() ? "no database that the account may see holds a table of that name"
                           : "the database \"" + dbName +
                                 "\" holds no table of that name that the account may see") +
           (meant.empty() ? "" : "; " + meant) + "\n";
}

}  // namespace support
