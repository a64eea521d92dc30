#include "create_project/run.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/causes.hpp"
#include "create_project/checkout.hpp"
#include "create_project/dsn.hpp"
#include "create_project/models.hpp"
#include "create_project/options.hpp"
#include "create_project/settings.hpp"
#include "create_project/skeleton.hpp"
#include "tool/expected.hpp"
#include "tool/files.hpp"
#include "tool/report.hpp"
#include "tool/split.hpp"

namespace create_project {
namespace {

// Exit status of option parsing that does not go on: help and errors alike.
constexpr int kUsageStatus = 2;

// Whether the run goes on after a step, or an error has ended it.
enum class Next { GoOn, EndRun };

// The failure lines of a run, printed as the steps report them: each makes the status 1.
class FailureLines {
  public:
    void print(const tool::Error& failure) {
        tool::Print(failure.text);  // as given: a directory's text has no line feed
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

// A table of which the account may read only some columns gets no model either: one of
// them would silently lack the others and replace a complete one. The line begins as the
// unmatched-table line does, says what its cause says ("only some columns may be read",
// 有权 as that line's 无权 "no right"), and ends as the namesake lines do ("not generated"):
// the table is there, its model is what was left out.
std::string partlyReadableTableLine(std::string_view name) {
    return "表“" + std::string(name) + "”仅部分列有权读取，未生成！\n";
}

// The causes of the database step's failure lines, on standard error: the settings'
// problem once, beside the first of them, then each line's own cause. A run without such a
// line writes none of them.
class DatabaseCauses {
  public:
    DatabaseCauses(std::vector<std::string> secrets, std::string settingsProblem)
        : secrets_(std::move(secrets)), settingsProblem_(std::move(settingsProblem)) {}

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

// Why a name matched no table: where the column query looked, the connection's database
// ("" for none).
std::string unmatchedTableCause(std::string_view name, std::string_view database) {
    const std::string table = "table \"" + std::string(name) + "\": ";
    if (database.empty()) {
        return table + "no database that the account may see holds a table of that name";
    }
    return table + "the database \"" + std::string(database) +
           "\" holds no table of that name that the account may see";
}

// Reads the named tables through client from the server the checkout's settings name and
// writes their models.
Next readAndWriteModels(const Options& options, const std::string& executableDir,
                        sqldb::Client& client, FailureLines& failures) {
    const tool::Expected<std::string> root = checkoutRoot(executableDir);
    if (!root) {
        return printPanicAndEnd(root.error());
    }
    const tool::Expected<LoadedSettings> settings = loadSettings(*root);
    if (!settings) {
        return printPanicAndEnd(settings.error());
    }
    ServerAccess access = serverAccessFor(settings->settings);
    const tool::Expected<TablesRead> read =
        readCatalogue(client, access.endpoint, tool::SplitAtCommas(options.tableList));
    DatabaseCauses causes(std::move(access.secrets), settings->problem);
    if (!read) {
        failures.print(read.error());
        causes.print(read.error().cause);
    } else {
        // Tables were read, so the endpoint was formed.
        for (const std::string& name : read->unmatched) {
            failures.print(tool::MakeError(unmatchedTableLine(name)));
            causes.print(unmatchedTableCause(name, access.endpoint->database));
        }
        for (const std::string& name : read->partlyReadable) {
            failures.print(tool::MakeError(partlyReadableTableLine(name)));
            causes.print("table \"" + name + "\": the account may read only some of its columns");
        }
    }
    // After a failure no table is known, and no model is written.
    const Catalogue none;
    return failures.printStep(writeModels(executableDir, options.pname, read ? read->found : none));
}

// The steps the options ask for and the end line; the exit status.
int generate(const Options& options, std::string_view programName, sqldb::Client& client) {
    FailureLines failures;
    const std::optional<std::string> dir = executableDir(programName, failures);
    // The skeleton comes first, so the models directory is there for the model files. An
    // unknown directory ends it with the line printed above: it would put it in "/".
    if (!options.pname.empty() && dir &&
        failures.printStep(makeSkeleton(*dir, options.pname)) == Next::EndRun) {
        return kPanicStatus;
    }
    // An unknown directory lies in no checkout: the models step ends before writing.
    if (!options.tableList.empty() &&
        readAndWriteModels(options, dir.value_or(""), client, failures) == Next::EndRun) {
        return kPanicStatus;
    }
    tool::Print("Finshed!\n");
    // Status 0 promises that every step worked; a printed failure line breaks that promise.
    return failures.printed() ? 1 : 0;
}

}  // namespace

int run(int argc, char** argv, sqldb::Client& client) {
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
    return generate(*parsed, programName, client);
}

}  // namespace create_project
