#include <exception>

#include "console/create_project/run.hpp"
#include "internal/tool/Report.hpp"

namespace {

// An exception that cannot reach main (one thrown out of a function that may not throw)
// ends the run in the same form as one that does.
[[noreturn]] void panicOnTerminate() {
    tool::fatalForException();
}

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(panicOnTerminate);
    try {
        return run(argc, argv);
    } catch (...) {
        // Out of memory or any other exception: the unrecoverable-error form, status 2.
        tool::fatalForException();
    }
}
