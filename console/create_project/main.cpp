#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>

#include "create_project/progress.hpp"
#include "create_project/run.hpp"
#include "sqldb/mysql_client.hpp"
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
    try {
        sqldb::MysqlClient client;
        return create_project::run(argc, argv, client, progress);
    } catch (...) {
        // Out of memory or any other exception: the unrecoverable-error form, status 2.
        progress.erase();
        tool::PrintPanicForException();
        return kPanicStatus;
    }
}
