#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>

#include "create_project/progress.hpp"
#include "create_project/run.hpp"
#include "create_project/signal_cleanup.hpp"
#include "sqldb/mysql_client.hpp"
#include "tool/in_flight_file.hpp"
#include "tool/report.hpp"

namespace {

using create_project::kPanicStatus;

// An exception that cannot reach main (one thrown out of a function that may not throw)
// ends the run in the same form as one that does.
[[noreturn]] void panicOnTerminate() {
    tool::PrintPanicForException();
    std::_Exit(kPanicStatus);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(panicOnTerminate);
    // The run begins now; its progress is shown only to a person at a terminal.
    create_project::ProgressLine progress(STDERR_FILENO, ::isatty(STDERR_FILENO) == 1,
                                          std::chrono::steady_clock::now);
    // The file a write has in flight and the handlers that remove it (and take the progress
    // line away) when a signal ends the run: process-wide by nature, so made once, here
    // (signal_cleanup.hpp says why).
    tool::InFlightFile inFlight;
    const create_project::SignalCleanup cleanup(inFlight, progress);
    // The progress line is told of each wait for the server, and a ticker shows one that
    // lasts; on a terminal only, where the line is shown.
    std::optional<create_project::ProgressTicker> ticker;
    if (progress.onTerminal()) {
        ticker.emplace(progress);
    }
    sqldb::ServerWaits waits = sqldb::kServerWaits;
    waits.watcher = &progress;
    try {
        sqldb::MysqlClient client(waits);
        return create_project::run(argc, argv, client, inFlight, progress);
    } catch (...) {
        // Out of memory or any other exception: the unrecoverable-error form, status 2.
        progress.erase();
        tool::PrintPanicForException();
        return kPanicStatus;
    }
}
