#include "create_project/run.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/causes.hpp"
#include "create_project/checkout.hpp"
#include "create_project/options.hpp"
#include "create_project/settings.hpp"
#include "create_project/skeleton.hpp"
#include "model/write_models.hpp"
#include "tool/expected.hpp"
#include "tool/files.hpp"
#include "tool/report.hpp"
#include "tool/split.hpp"
#include "tool/write_seams.hpp"

namespace create_project {
namespace {

// Exit status of option parsing that does not go on: help and errors alike.
constexpr int kUsageStatus = 2;

// Every file is first written under a temporary name beginning so: the leading "." keeps Go
// and most listings off it, and the command's name tells a user who finds one whose it is.
constexpr std::string_view kTemporaryPrefix = ".create_project-";

// Whether the run goes on after a step, or an error has ended it.
enum class Next { GoOn, EndRun };

// The failure lines of a run, printed as the steps report them: each makes the status 1.
class FailureLines {
  public:
    void print(const tool::Error& failure) {
        tool::Print(failure.text);  // as given, line feed included
        printed_ = true;
    }
    // Prints the failure lines of a step that went on past them, then the panic of the
    // error that ended it early, if one did.
    Next printStep(const tool::Outcome& outcome) {
        for (const tool::Error& failure : outcome.failures) {
            print(failure);
        }
        if (outcome.fatal) {
            tool::PrintPanic(*outcome.fatal);
            return Next::EndRun;
        }
        return Next::GoOn;
    }
    bool printed() const { return printed_; }

  private:
    bool printed_ = false;
};

// Prints the panic of the error that ends the run; the caller then ends it.
Next printPanicAndEnd(const tool::Error& error) {
    tool::PrintPanic(error);
    return Next::EndRun;
}

// Everything the steps read and write lies relative to the executable's directory. Without
// a working directory it is unknown: its failure line is printed once, and no step writes.
std::optional<std::string> executableDir(std::string_view programName, FailureLines& failures) {
    tool::Expected<std::string> dir = tool::ExecutableDir(programName);
    if (!dir) {
        failures.print(dir.error());
        return std::nullopt;
    }
    return std::move(*dir);
}

// A name that matched no table gets no model, so that a good model of a table of a
// similar name is never replaced by an empty one; the line names it among the others.
std::string unmatchedTableLine(std::string_view name) {
    return "表“" + std::string(name) + "”不存在或无权访问！\n";
}

// The causes of the database step's failure lines, on standard error: the settings'
// problem once, beside the first of them, then each line's own cause. A run without such a
// line writes none of them.
class DatabaseCauses {
  public:
    explicit DatabaseCauses(const LoadedSettings& settings)
        : secrets_(secretsOf(settings.settings)), settingsProblem_(settings.problem) {}

    void print(std::string_view why) {
        if (!settingsProblem_.empty()) {
            tool::PrintError(causeLine(settingsProblem_, secrets_));
            settingsProblem_.clear();
        }
        if (!why.empty()) {
            tool::PrintError(causeLine(why, secrets_));
        }
    }

  private:
    std::vector<std::string> secrets_;
    std::string settingsProblem_;
};

// Why a name matched no table: where the column query looked.
std::string unmatchedTableCause(std::string_view name, const Settings& settings) {
    const std::string table = "table \"" + std::string(name) + "\": ";
    if (settings.DbName.empty()) {
        return table + "no database that the account may see holds a table of that name";
    }
    return table + "the database \"" + settings.DbName +
           "\" holds no table of that name that the account may see";
}

// Reads the named tables through client from the server the checkout's settings name and
// writes their models.
Next readAndWriteModels(const Options& options, const std::string& executableDir,
                        sqldb::Client& client, const tool::WriteSeams& seams,
                        FailureLines& failures) {
    const tool::Expected<std::string> root = checkoutRoot(executableDir);
    if (!root) {
        return printPanicAndEnd(root.error());
    }
    const tool::Expected<LoadedSettings> settings = loadSettings(*root);
    if (!settings) {
        return printPanicAndEnd(settings.error());
    }
    const tool::Expected<TablesRead> read =
        readCatalogue(client, settings->settings, tool::SplitAtCommas(options.tableList));
    DatabaseCauses causes(*settings);
    if (!read) {
        failures.print(read.error());
        causes.print(read.error().cause);
    } else {
        for (const std::string& name : read->unmatched) {
            failures.print(tool::MakeError(unmatchedTableLine(name)));
            causes.print(unmatchedTableCause(name, settings->settings));
        }
    }
    // After a failure no table is known, and no model is written.
    const Catalogue none;
    return failures.printStep(
        model::writeModels(executableDir, options.pname, read ? read->found : none, seams));
}

// The steps the options ask for and the end line; the exit status.
int generate(const Options& options, std::string_view programName, sqldb::Client& client,
             tool::InFlightFile& inFlight) {
    FailureLines failures;
    const tool::WriteSeams seams = tool::SystemWriteSeams(std::string(kTemporaryPrefix), &inFlight);
    const std::optional<std::string> dir = executableDir(programName, failures);
    // The skeleton comes first, so the models directory is there for the model files. An
    // unknown directory ends it with the line printed above: it would put it in "/".
    if (!options.pname.empty() && dir &&
        failures.printStep(makeSkeleton(*dir, options.pname, seams)) == Next::EndRun) {
        return kPanicStatus;
    }
    // An unknown directory lies in no checkout: the models step ends before writing.
    if (!options.tableList.empty() &&
        readAndWriteModels(options, dir.value_or(""), client, seams, failures) == Next::EndRun) {
        return kPanicStatus;
    }
    tool::Print("Finshed!\n");
    // Status 0 promises that every step worked; a printed failure line breaks that promise.
    return failures.printed() ? 1 : 0;
}

}  // namespace

int run(int argc, char** argv, sqldb::Client& client, tool::InFlightFile& inFlight) {
    // A caller may pass no argument vector at all; then there is no program name either.
    const std::string programName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    tool::Print("Generatting...\n");

    const tool::Expected<Options> parsed =
        parseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!parsed) {
        tool::PrintError(parsed.error().text + "\n" + usageText(programName));
        return kUsageStatus;
    }
    if (parsed->request == Request::Help) {
        tool::PrintError(usageText(programName));
        return kUsageStatus;
    }
    if (parsed->pname.empty() && parsed->tableList.empty()) {
        tool::Print("请指定参数！\n");
        return 0;
    }
    return generate(*parsed, programName, client, inFlight);
}

}  // namespace create_project
