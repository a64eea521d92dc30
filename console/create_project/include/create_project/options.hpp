#pragma once
// The command line: two text options, pname and table, in the syntax the command accepts.
#include <string>
#include <vector>

#include "tool/expected.hpp"

namespace create_project {

// What the command line asks for: the steps, or only the usage text.
enum class Request { Generate, Help };

struct Options {
    Request request = Request::Generate;
    std::string pname;      // project name, exactly as typed
    std::string tableList;  // the -table value: table names separated by ",", exactly as typed
    // The arguments from the word that ended the options on, when a word did: one that is
    // not empty, not "-" and not an option. Never read, as the command takes no words.
    std::vector<std::string> unreadWords;
};

// Parses the arguments that follow the program name. The error's text is the error line
// without its line feed.
tool::Expected<Options> parseOptions(const std::vector<std::string>& args);

}  // namespace create_project
