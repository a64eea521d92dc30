#pragma once
// The command: start line, options, skeleton, models, end line. Returns the exit status.
int run(int argc, char** argv);
