#include "create_project/run.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "create_project/catalogue.hpp"
#include "create_project/causes.hpp"
#include "create_project/checkout.hpp"
#include "create_project/dsn.hpp"
#include "create_project/nearest_names.hpp"
#include "create_project/next_step.hpp"
#include "create_project/options.hpp"
#include "create_project/progress.hpp"
#include "create_project/settings.hpp"
#include "create_project/skeleton.hpp"
#include "messages/messages.hpp"
#include "model/write_models.hpp"
#include "tool/escape_controls.hpp"
#include "tool/expected.hpp"
#include "tool/path.hpp"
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

// A line as the user reads it: the names and paths it shows, with their control characters
// escaped, and the line feed it ends in, if any.
std::string shownLine(std::string_view line) {
    const bool ended = line.ends_with('\n');
    std::string shown = tool::EscapeControls(ended ? line.substr(0, line.size() - 1) : line);
    if (ended) {
        shown += '\n';
    }
    return shown;
}

// Where run's lines go: each is written once the progress line is taken away, so that none
// is written over it or after it on its row.
class Screen {
  public:
    explicit Screen(ProgressLine& progress) : progress_(progress) {}

    void print(std::string_view text) {
        progress_.erase();
        tool::Print(text);
    }
    void printError(std::string_view text) {
        progress_.erase();
        tool::PrintError(text);
    }
    // Prints the panic of the error that ends the run; the caller then ends it.
    Next printPanicAndEnd(const tool::Error& error) {
        progress_.erase();
        tool::PrintPanic(error);
        return Next::EndRun;
    }
    ProgressLine& progress() { return progress_; }

  private:
    ProgressLine& progress_;
};

// The failure lines of a run, printed as the steps report them: each makes the status 1.
class FailureLines {
  public:
    explicit FailureLines(Screen& screen) : screen_(screen) {}

    void print(const tool::Error& failure) {
        screen_.print(shownLine(failure.text));  // as given, line feed included
        printed_ = true;
    }
    // Prints the failure lines of a step that went on past them, then the panic of the
    // error that ended it early, if one did. A step that failed to write under dir on a
    // file system mounted read-only says so before the panic: the error names only what
    // failed (a directory, or a file that could not be opened in it).
    Next printStep(const tool::Outcome& outcome, const std::string& dir) {
        for (const tool::Error& failure : outcome.failures) {
            print(failure);
        }
        if ((!outcome.failures.empty() || outcome.fatal) && tool::OnReadOnlyFileSystem(dir)) {
            screen_.printError(causeLine(messages::readOnlyCause(dir), {}));
        }
        if (outcome.fatal) {
            return screen_.printPanicAndEnd(*outcome.fatal);
        }
        return Next::GoOn;
    }
    bool printed() const { return printed_; }

  private:
    Screen& screen_;
    bool printed_ = false;
};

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

// The causes of the database step's failure lines, on standard error: the settings'
// problem once, beside the first of them, then each line's own cause. A run without such a
// line writes none of them.
// The members that resemble one the reader reads join them there; a step without such a
// line notes those members instead (noteLookAlikes), as they may have left a setting at a
// value the user did not mean.
class DatabaseCauses {
  public:
    DatabaseCauses(std::vector<std::string> secrets, const LoadedSettings& settings, Screen& screen)
        : screen_(screen),
          secrets_(std::move(secrets)),
          settingsProblem_(settings.problem),
          lookAlikes_(settings.lookAlikes) {}

    void print(std::string_view why) {
        if (!settingsProblem_.empty()) {
            screen_.printError(causeLine(settingsProblem_, secrets_));
            settingsProblem_.clear();
        }
        for (const std::string& alike : lookAlikes_) {
            screen_.printError(causeLine(alike, secrets_));
        }
        lookAlikes_.clear();
        if (!why.empty()) {
            screen_.printError(causeLine(why, secrets_));
        }
    }
    // A note that stands alone, in a run without a failure line.
    void note(std::string_view text) { screen_.printError(warningLine(text, secrets_)); }

    // The look-alike members as notes, unless a cause has told them.
    void noteLookAlikes() {
        for (const std::string& alike : lookAlikes_) {
            screen_.printError(warningLine(alike, secrets_));
        }
        lookAlikes_.clear();
    }

  private:
    Screen& screen_;
    std::vector<std::string> secrets_;
    std::string settingsProblem_;
    std::vector<std::string> lookAlikes_;
};

// A cause and what to do about it, on one line.
std::string withNextStep(std::string_view cause, std::string_view step) {
    return step.empty() ? std::string(cause) : std::string(cause) + "; " + std::string(step);
}

// The lines of the names that got no model, in the order of the names whatever their kind,
// each once, each with its cause. A name that matched no table gets no model, so that a
// good model of a table of a similar name is never replaced by an empty one; nor does a
// table of which the account may read only some columns, as its model would silently lack
// the others and replace a complete one. Tables were read, so the endpoint was formed: its
// database is where they were sought.
void printTableLines(const std::vector<std::string_view>& names, const TablesRead& read,
                     std::string_view database, FailureLines& failures, DatabaseCauses& causes) {
    const std::unordered_set<std::string_view> unmatched(read.unmatched.begin(),
                                                         read.unmatched.end());
    const std::unordered_set<std::string_view> partlyReadable(read.partlyReadable.begin(),
                                                              read.partlyReadable.end());
    const std::unordered_map<std::string_view, std::string_view> unholdable(read.unholdable.begin(),
                                                                            read.unholdable.end());
    std::unordered_set<std::string_view> told;
    for (const std::string_view name : names) {
        if (!told.insert(name).second) {
            continue;
        }
        if (unmatched.contains(name)) {
            failures.print(tool::MakeError(messages::unmatchedTableLine(name)));
            causes.print(withNextStep(
                messages::unmatchedTableCause(name, database),
                messages::unmatchedTableHint(name, nearestNames(name, read.tableNames))));
        } else if (partlyReadable.contains(name)) {
            failures.print(tool::MakeError(messages::partlyReadableTableLine(name)));
            causes.print(messages::partlyReadableTableCause(name));
        } else if (const auto found = unholdable.find(name); found != unholdable.end()) {
            failures.print(tool::MakeError(messages::unmatchedTableLine(name)));
            causes.print(found->second);
        }
    }
    // A table the check could not judge gets its model, as it would without the check: a
    // note, or a cause beside the failure lines of the step.
    for (const auto& [name, why] : read.unjudged) {
        const std::string note = messages::unjudgedTableNote(name, why);
        if (failures.printed()) {
            causes.print(note);
        } else {
            causes.note(note);
        }
    }
}

// Reads the named tables through client from the server the checkout's settings name and
// writes their models.
Next readAndWriteModels(const Options& options, const std::string& executableDir,
                        sqldb::Client& client, const tool::WriteSeams& seams, Screen& screen,
                        FailureLines& failures) {
    const tool::Expected<std::string> root = checkoutRoot(executableDir);
    if (!root) {
        return screen.printPanicAndEnd(root.error());
    }
    const tool::Expected<LoadedSettings> settings = loadSettings(*root);
    if (!settings) {
        return screen.printPanicAndEnd(settings.error());
    }
    ProgressLine& progress = screen.progress();
    ServerAccess access = serverAccessFor(settings->settings);
    const tool::Expected<TablesRead> read = readCatalogue(
        client, access.endpoint, tool::SplitAtCommas(options.tableList),
        [&progress](std::size_t done, std::size_t total) { progress.tablesRead(done, total); });
    DatabaseCauses causes(std::move(access.secrets), *settings, screen);
    if (!read) {
        failures.print(read.error());
        causes.print(withNextStep(
            read.error().cause,
            nextStep(read.error(), settings->settings, settingsFile(*root), access.endpoint)));
    } else {
        printTableLines(tool::SplitAtCommas(options.tableList), *read, access.endpoint->database,
                        failures, causes);
    }
    causes.noteLookAlikes();
    // After a failure no table is known, and no model is written.
    const Catalogue none;
    const std::string models = modelDir(executableDir, options.pname);
    return failures.printStep(
        model::writeModels(
            models, options.pname.empty() ? model::MissingDir::Make : model::MissingDir::Leave,
            read ? read->found : none, seams,
            [&progress](std::size_t done, std::size_t total) {
                progress.filesWritten(done, total);
            }),
        models);
}

// A bare program name was found through PATH, and the executable directory is then the
// working directory: unless that is where the command lies in a checkout, the files went
// where the user may not look for them. A note, or a cause in a run with a failure line.
void notePathStart(std::string_view programName, const std::optional<std::string>& dir,
                   Screen& screen, const FailureLines& failures) {
    if (!dir || programName.find('/') != std::string_view::npos || isCommandDirectory(*dir)) {
        return;
    }
    const std::string why = messages::foundThroughPathNote(*dir);
    screen.printError(failures.printed() ? causeLine(why, {}) : warningLine(why, {}));
}

// The steps the options ask for and the end line; the exit status.
int generate(const Options& options, std::string_view programName, sqldb::Client& client,
             tool::InFlightFile& inFlight, Screen& screen) {
    FailureLines failures(screen);
    const tool::WriteSeams seams = tool::SystemWriteSeams(std::string(kTemporaryPrefix), &inFlight);
    const std::optional<std::string> dir = executableDir(programName, failures);
    // The skeleton comes first, so the models directory is there for the model files. An
    // unknown directory ends it with the line printed above: it would put it in "/".
    if (!options.pname.empty() && dir &&
        failures.printStep(makeSkeleton(*dir, options.pname, seams), *dir) == Next::EndRun) {
        return kPanicStatus;
    }
    // An unknown directory lies in no checkout: the models step ends before writing.
    if (!options.tableList.empty() && readAndWriteModels(options, dir.value_or(""), client, seams,
                                                         screen, failures) == Next::EndRun) {
        return kPanicStatus;
    }
    notePathStart(programName, dir, screen, failures);
    screen.print(messages::kEndLine);
    // Status 0 promises that every step worked; a printed failure line breaks that promise.
    return failures.printed() ? 1 : 0;
}

}  // namespace

int run(int argc, char** argv, sqldb::Client& client, tool::InFlightFile& inFlight,
        ProgressLine& progress) {
    Screen screen(progress);
    // A caller may pass no argument vector at all; then there is no program name either.
    const std::string programName = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    screen.print(messages::kStartLine);

    const tool::Expected<Options> parsed =
        parseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    const std::string shownProgram = tool::EscapeControls(programName);
    if (!parsed) {
        screen.printError(shownLine(parsed.error().text + "\n") +
                          messages::usageText(shownProgram));
        return kUsageStatus;
    }
    if (parsed->request == Request::Help) {
        screen.printError(messages::usageText(shownProgram));
        return kUsageStatus;
    }
    if (parsed->pname.empty() && parsed->tableList.empty()) {
        screen.print(messages::kNoOptionLine);
        // Words typed before the options stopped them from being read: the run did nothing
        // it was asked, which a script must not take for success.
        if (!parsed->unreadWords.empty()) {
            screen.printError(causeLine(messages::unreadWordsCause(parsed->unreadWords), {}));
            return 1;
        }
        return 0;
    }
    return generate(*parsed, programName, client, inFlight, screen);
}

}  // namespace create_project
