#include "create_project/options.hpp"

#include <cstddef>
#include <optional>
#include <utility>

#include "messages/messages.hpp"

namespace create_project {
namespace {

bool isDeclared(std::string_view name) {
    return name == "pname" || name == "table";
}

// Stores the value of a declared option; a later occurrence replaces an earlier one.
void setOption(Options& options, std::string_view name, std::string value) {
    (name == "pname" ? options.pname : options.tableList) = std::move(value);
}

tool::Error failure(std::string error) {
    return tool::MakeError(std::move(error));
}

}  // namespace

tool::Expected<Options> parseOptions(const std::vector<std::string>& args) {
    Options result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "", "-" and any word not starting with "-" end the options: no positional arguments.
        if (arg.size() < 2 || arg[0] != '-') {
            if (!arg.empty() && arg != "-") {
                result.unreadWords.assign(args.begin() + static_cast<std::ptrdiff_t>(i),
                                          args.end());
            }
            break;
        }
        const std::size_t dashes = arg[1] == '-' ? 2 : 1;
        if (dashes == 2 && arg.size() == 2) {
            break;  // "--" is consumed and ends the options
        }
        std::string_view name = std::string_view(arg).substr(dashes);
        if (name[0] == '-' || name[0] == '=') {
            return failure(std::string(messages::kBadFlagSyntax) + arg);
        }
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('=', 1); eq != std::string_view::npos) {
            value = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        if (!isDeclared(name)) {
            if (name == "h" || name == "help") {
                result.request = Request::Help;
                return result;
            }
            return failure(std::string(messages::kFlagNotDefined) + std::string(name));
        }
        if (!value) {
            if (i + 1 == args.size()) {
                return failure(std::string(messages::kFlagNeedsArgument) + std::string(name));
            }
            value = args[++i];  // taken whatever it looks like, a leading "-" included
        }
        setOption(result, name, std::move(*value));
    }
    return result;
}

}  // namespace create_project
