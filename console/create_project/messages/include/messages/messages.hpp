#pragma once
// Every fixed line the command prints, on either stream, in one place: what a user or a
// script reads and may match. A text changed here is a change they see. The words of a
// cause (why a failure line was printed) stay with the rule that finds that cause; the
// causes that the run words itself stand here. A layer of words alone, beneath the model
// rules and the command, so that every layer that forms a line takes it from here.
#include <string>
#include <string_view>
#include <vector>

namespace messages {

// The run's own lines on standard output.
inline constexpr std::string_view kStartLine = "Generatting...\n";
inline constexpr std::string_view kEndLine = "Finshed!\n";
inline constexpr std::string_view kNoOptionLine = "请指定参数！\n";

// The option errors on standard error, each followed by the argument or option name, a
// line feed and the usage text.
inline constexpr std::string_view kBadFlagSyntax = "bad flag syntax: ";
inline constexpr std::string_view kFlagNotDefined = "flag provided but not defined: -";
inline constexpr std::string_view kFlagNeedsArgument = "flag needs an argument: -";

// The five-line usage text, each line ending in a line feed.
std::string usageText(std::string_view programName);

// The three failure lines of the database step, named after what they tell the user.
// "Database connection failed": no handle could be made at all. "Table information could
// not be read": a statement was not prepared, which is also how every failed connection
// shows, since the first prepare connects. "Connection failed": a statement was not
// executed, or its rows were cut short.
inline constexpr std::string_view kDatabaseConnectionFailed = "数据库连接失败！\n";
inline constexpr std::string_view kTableInfoNotRead = "表信息获取失败！\n";
inline constexpr std::string_view kConnectionFailed = "连接失败！\n";

// A name that matched no table the account may see.
std::string unmatchedTableLine(std::string_view name);

// A table of which the account may read only some columns.
std::string partlyReadableTableLine(std::string_view name);

// Tables of one run whose models would be one type or one file: none of them is written.
std::string namesakesLine(const std::vector<std::string_view>& names);

// A table whose model would be one with a file already in the model directory.
std::string namesakeOfFileLine(std::string_view name, std::string_view file);

// The panic of a run that must read the settings while the executable lies in no
// checkout of the code base.
std::string outsideCheckoutText(std::string_view executableDir);

// What begins every line on standard error that says why a failure line was printed.
inline constexpr std::string_view kCauseStart = "create_project: ";
// What begins a note in a run that may otherwise succeed, where silence could give a wrong
// result: the one form of such notes, whatever step finds them.
inline constexpr std::string_view kWarningStart = "create_project: warning: ";

// A run started by a bare name, found through PATH, writes relative to the working
// directory, which is then no checkout's console/create_project.
std::string foundThroughPathNote(std::string_view workingDir);

// Why a file or directory beside the executable could not be made: dir lies on a file
// system mounted read-only, where the project and the models cannot go.
std::string readOnlyCause(std::string_view dir);

// Why a run that set neither option did nothing although words were given: the words as
// typed, the first of them in the forms that would have read it.
std::string unreadWordsCause(const std::vector<std::string>& words);

// The progress line on a terminal: "\r", kCauseStart, "<done>/<total>", what is counted,
// and ESC [ K, which clears the rest of the row; kEraseLine takes it away.
inline constexpr std::string_view kProgressTablesRead = " tables read";
inline constexpr std::string_view kProgressFilesWritten = " files written";
// A wait for the server that has lasted a second, then "<seconds> s of <limit> s".
inline constexpr std::string_view kProgressWaiting = "waiting for the server: ";
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";
inline constexpr std::string_view kEraseLine = "\r\x1b[K";

// Why a name matched no table: where the column query looked (database "" for any).
std::string unmatchedTableCause(std::string_view name, std::string_view database);

// What may have been meant by a name that matched no table: that a blank at either end is
// part of the name, and the nearest names of the database; empty when there is nothing.
std::string unmatchedTableHint(std::string_view name, const std::vector<std::string>& nearest);

// Why a table read only in part got no model.
std::string partlyReadableTableCause(std::string_view name);

// Why a name matched no table without being looked for: the information schema cannot hold
// it (shownName with its bytes that are not UTF-8 written as \xNN; notUtf8 when it has
// such bytes, else it holds a character beyond the Basic Multilingual Plane).
std::string unholdableTableCause(std::string_view shownName, bool notUtf8);

// The note on a table whose model was written although the check of its columns could not
// tell whether the account may read them all: the account cannot read the table at all
// (why: the server's words).
std::string unjudgedTableNote(std::string_view name, std::string_view why);

}  // namespace messages
