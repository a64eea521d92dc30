#pragma once
// The command line: two text options, pname and table, in the syntax the command accepts.
#include <string>
#include <string_view>
#include <vector>

struct Options {
    std::string pname;  // project name, exactly as typed
    std::string table;  // table names separated by ",", exactly as typed
};

enum class ParseOutcome { Ok, Help, Error };

struct ParseResult {
    ParseOutcome outcome = ParseOutcome::Ok;
    Options options;
    std::string error;  // the error line without its line feed, for ParseOutcome::Error
};

// Parses the arguments that follow the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

// The five-line usage text, each line ending in a line feed.
std::string usageText(std::string_view programName);
