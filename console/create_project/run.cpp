#include "console/create_project/run.hpp"

#include "internal/tool/Report.hpp"

int run(int, char**) {
    tool::fatal("run: not built yet");
}
