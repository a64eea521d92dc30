#include "create_project/options.hpp"

#include <cstddef>
#include <optional>
#include <utility>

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
            break;
        }
        const std::size_t dashes = arg[1] == '-' ? 2 : 1;
        if (dashes == 2 && arg.size() == 2) {
            break;  // "--" is consumed and ends the options
        }
        std::string_view name = std::string_view(arg).substr(dashes);
        if (name[0] == '-' || name[0] == '=') {
            return failure("bad flag syntax: " + arg);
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
            return failure("flag provided but not defined: -" + std::string(name));
        }
        if (!value) {
            if (i + 1 == args.size()) {
                return failure("flag needs an argument: -" + std::string(name));
            }
            value = args[++i];  // taken whatever it looks like, a leading "-" included
        }
        setOption(result, name, std::move(*value));
    }
    return result;
}

std::string usageText(std::string_view programName) {
    std::string text = "Usage of ";
    text += programName;
    text +=
        ":\n"
        "  -pname string\n"
        "    \t项目名\n"
        "  -table string\n"
        "    \t需要生成字段的表名，多个表名用,隔开\n";
    return text;
}

}  // namespace create_project
