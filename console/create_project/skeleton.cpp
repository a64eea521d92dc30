#include "console/create_project/skeleton.hpp"

#include "internal/tool/Report.hpp"

const std::string_view kEnvTemplate = "";
const std::string_view kMainTemplate = "";
void generateDirectories(const std::string&) {
    tool::fatal("generateDirectories: not built yet");
}
