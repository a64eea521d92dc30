#pragma once
// The command: start line, options, skeleton, models, end line. Returns the exit status.
#include "create_project/progress.hpp"
#include "sqldb/db.hpp"
#include "tool/in_flight_file.hpp"

namespace create_project {

// The one place that prints what went wrong and decides the exit status: 0 when every
// step worked, 1 when a step printed a failure line, 2 for help, an option error or an
// error that ends the run ("panic: ..." on standard error). The tables are read through
// client: main hands in the MySQL client, a test a scripted one. Each file being written is
// recorded in inFlight, for the signal handler that removes it. How far the steps have come
// goes to progress, which each line printed takes away first.
int run(int argc, char** argv, sqldb::Client& client, tool::InFlightFile& inFlight,
        ProgressLine& progress);

// The exit status of a run ended by an error, also when it ends by an exception.
inline constexpr int kPanicStatus = 2;

}  // namespace create_project
