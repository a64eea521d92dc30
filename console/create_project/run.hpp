#pragma once
// The command: start line, options, skeleton, models, end line. Returns the exit status.

namespace create_project {

// The one place that prints what went wrong and decides the exit status: 0 when every
// step worked, 1 when a step printed a failure line, 2 for help, an option error or an
// error that ends the run ("panic: ..." on standard error).
int run(int argc, char** argv);

// The exit status of a run ended by an error, also when it ends by an exception.
inline constexpr int kPanicStatus = 2;

}  // namespace create_project
