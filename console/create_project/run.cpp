#include "console/create_project/run.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "console/create_project/catalogue.hpp"
#include "console/create_project/models.hpp"
#include "console/create_project/options.hpp"
#include "console/create_project/skeleton.hpp"
#include "internal/tool/files.hpp"
#include "internal/tool/report.hpp"

namespace {

// Exit status of option parsing that does not go on: help and errors alike.
constexpr int kUsageStatus = 2;

}  // namespace

int run(int argc, char** argv) {
    // A caller may pass no argument vector at all; then there is no program name either.
    const std::string programName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    tool::SetProgramName(programName);
    tool::Print("Generatting...\n");

    const ParseResult parsed =
        parseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (parsed.outcome == ParseOutcome::Help) {
        tool::PrintError(usageText(programName));
        return kUsageStatus;
    }
    if (parsed.outcome == ParseOutcome::Error) {
        tool::PrintError(parsed.error + "\n" + usageText(programName));
        return kUsageStatus;
    }
    const Options& options = parsed.options;
    if (options.pname.empty() && options.table.empty()) {
        tool::Print("请指定参数！\n");
        return 0;
    }
    // The skeleton comes first, so the models directory is there for the model files.
    if (!options.pname.empty()) {
        generateDirectories(options.pname);
    }
    if (!options.table.empty()) {
        const Catalogue list = link(options.table);
        generateModels(options.pname, options.table, list);
    }
    tool::Print("Finshed!\n");
    // Status 0 promises that every step worked; a printed failure line breaks that promise.
    return tool::RunFailed() ? 1 : 0;
}
