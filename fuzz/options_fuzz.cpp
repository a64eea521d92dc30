// The option parser on arbitrary argument vectors (the input split at NUL bytes). Beyond not
// crashing: the result is one of the three outcomes with a well-formed error line, every value
// is text the user typed, and anything after a final "--" changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "create_project/options.hpp"
#include "harness.hpp"

namespace {

using namespace create_project;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A value is a whole argument, or what follows the first "=" of one.
bool typedByUser(const std::string& value, const std::vector<std::string>& args) {
    if (value.empty()) {
        return true;
    }
    for (const std::string& arg : args) {
        const std::size_t eq = arg.find('=');
        if (arg == value || (eq != std::string::npos && arg.substr(eq + 1) == value)) {
            return true;
        }
    }
    return false;
}

// The argument as written with one or two dashes, with or without an "=" value.
bool isOption(const std::string& arg, std::string_view name) {
    for (const std::string_view dashes : {"-", "--"}) {
        const std::string bare = std::string(dashes) + std::string(name);
        if (arg == bare || startsWith(arg, bare + "=")) {
            return true;
        }
    }
    return false;
}

// Each error line names what the user typed: the whole argument, or the option's name.
bool errorNamesTypedArgument(const std::string& error, const std::vector<std::string>& args) {
    constexpr std::string_view kSyntax = "bad flag syntax: ";
    constexpr std::string_view kUndefined = "flag provided but not defined: -";
    constexpr std::string_view kNoValue = "flag needs an argument: -";
    if (startsWith(error, kSyntax)) {
        const std::string arg = error.substr(kSyntax.size());
        for (const std::string& a : args) {
            if (a == arg) {
                return true;
            }
        }
        return false;
    }
    if (startsWith(error, kUndefined)) {
        const std::string name = error.substr(kUndefined.size());
        for (const std::string& a : args) {
            if (isOption(a, name)) {
                return true;
            }
        }
        return false;
    }
    if (startsWith(error, kNoValue)) {
        const std::string name = error.substr(kNoValue.size());
        return !args.empty() && (args.back() == "-" + name || args.back() == "--" + name);
    }
    return false;
}

bool sameResult(const tool::Expected<Options>& a, const tool::Expected<Options>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a) {
        return a.error().text == b.error().text;
    }
    return a->request == b->request && a->pname == b->pname && a->tableList == b->tableList;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) {
        args = fuzz::splitPieces(data, size, fuzz::Quoting::None);
    }
    const tool::Expected<Options> result = parseOptions(args);
    if (!result) {
        fuzz::require(errorNamesTypedArgument(result.error().text, args), "unexpected error line",
                      result.error().text);
        return 0;
    }
    if (result->request == Request::Help) {
        return 0;
    }
    fuzz::require(typedByUser(result->pname, args), "pname not typed by the user", result->pname);
    fuzz::require(typedByUser(result->tableList, args), "table list not typed by the user",
                  result->tableList);
    std::vector<std::string> longer = args;
    longer.push_back("--");
    longer.insert(longer.end(), args.begin(), args.end());
    longer.push_back("-nosuchflag");
    fuzz::require(sameResult(parseOptions(longer), result), "arguments after -- were read");
    return 0;
}
