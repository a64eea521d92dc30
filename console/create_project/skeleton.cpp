#include "console/create_project/skeleton.hpp"

#include "internal/tool/files.hpp"

const std::string_view kEnvTemplate =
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

const std::string_view kMainTemplate =
    "package main\n"
    "import ( \n"
    "\t_\"morvane_pluxo/internal/app\"\n"
    ")\n"
    "\n"
    "func main() {\n"
    "\n"
    "}";

namespace {

void makeDirUnlessPresent(const std::string& dir) {
    if (!tool::Exist(dir)) {
        tool::CreateDir(dir);
    }
}

// A project is rerun with -pname to add models to it; its files are the user's by then.
void writeUnlessPresent(const std::string& filename, std::string_view data) {
    if (!tool::Exist(filename)) {
        tool::WriteFile(filename, data);
    }
}

}  // namespace

void generateDirectories(const std::string& projectName) {
    // The "/" is always added, also after a root or an empty (failed) executable directory.
    const std::string project = tool::GetCurrentPath() + "/" + projectName;
    makeDirUnlessPresent(project + "/etc");
    makeDirUnlessPresent(project + "/models");
    writeUnlessPresent(project + "/etc/dev.toml", kEnvTemplate);
    writeUnlessPresent(project + "/etc/prod.toml", kEnvTemplate);
    writeUnlessPresent(project + "/main.go", kMainTemplate);
    writeUnlessPresent(project + "/.gitignore", "");
}
