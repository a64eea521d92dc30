#include "create_project/skeleton.hpp"

#include <string>
#include <string_view>

#include "create_project/checkout.hpp"
#include "tool/create_dir.hpp"
#include "tool/open_file.hpp"
#include "tool/path.hpp"
#include "tool/write_file.hpp"

namespace create_project {
namespace {

// The environment template written as etc/dev.toml and etc/prod.toml.
constexpr std::string_view kEnvTemplate =
    "# MySQL 配置\n"
    "[mysql]\n"
    "addr = \"127.0.0.1:3306\"\n"
    "username = \"\"\n"
    "password = \"\"\n"
    "charset = \"utf8\"\n"
    "dbname = \"\"\n"
    "#redis设置\n"
    "[redis]\n"
    "addr = \"\"\n"
    "password = \"\"\n"
    "\n"
    "#通用配置\n"
    "[common]\n"
    "log_dir =\"/data/logs/other/\"";

// The stub main.go of a new project.
constexpr std::string_view kMainTemplate =
    "package main\n"
    "import ( \n"
    "\t_\"morvane_pluxo/internal/app\"\n"
    ")\n"
    "\n"
    "func main() {\n"
    "\n"
    "}";

void makeDirUnlessPresent(const std::string& dir, tool::Outcome& outcome) {
    if (!tool::Exists(dir)) {
        if (auto made = tool::CreateDir(dir); !made) {
            outcome.failures.push_back(made.error());
        }
    }
}

// A project is rerun with -pname to add models to it; its files are the user's by then.
// A FIFO or a socket standing there is no file of the project: it ends the step as it
// would if the file were opened, rather than being taken for one.
bool writeUnlessPresent(const std::string& filename, std::string_view data,
                        const tool::WriteSeams& seams, tool::Outcome& outcome) {
    tool::Expected<void> done = tool::Exists(filename) ? tool::RefuseFifoOrSocket(filename)
                                                       : tool::WriteNewFile(filename, data, seams);
    if (!done) {
        outcome.fatal = done.error();
        // A file in a directory that could not be made fails for want of it ("no such file
        // or directory"): the panic names the directory's failure, the cause to act on.
        if (!outcome.failures.empty() &&
            outcome.fatal->text.ends_with(": no such file or directory")) {
            std::string first = outcome.failures.front().text;
            if (first.ends_with('\n')) {
                first.pop_back();
            }
            outcome.fatal->text += ", as a directory of the project could not be made: " + first;
        }
        return false;
    }
    return true;
}

}  // namespace

tool::Outcome makeSkeleton(const std::string& executableDir, const std::string& projectName,
                           const tool::WriteSeams& seams) {
    // The caller never passes an unknown (empty) directory: that would put the project
    // below the file-system root.
    const std::string project = projectDir(executableDir, projectName);
    tool::Outcome outcome;
    makeDirUnlessPresent(project + "/etc", outcome);
    makeDirUnlessPresent(modelDir(executableDir, projectName), outcome);
    const struct {
        std::string_view path;
        std::string_view data;
    } files[] = {
        {"/etc/dev.toml", kEnvTemplate},
        {"/etc/prod.toml", kEnvTemplate},
        {"/main.go", kMainTemplate},
        {"/.gitignore", ""},
    };
    for (const auto& file : files) {
        if (!writeUnlessPresent(project + std::string(file.path), file.data, seams, outcome)) {
            break;
        }
    }
    return outcome;
}

}  // namespace create_project
