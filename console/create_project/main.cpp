#include <cstdlib>
#include <exception>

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
    try {
        sqldb::MysqlClient client;
        return create_project::run(argc, argv, client);
    } catch (...) {
        // Out of memory or any other exception: the unrecoverable-error form, status 2.
        tool::PrintPanicForException();
        return kPanicStatus;
    }
}
