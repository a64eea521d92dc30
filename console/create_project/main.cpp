#include "console/create_project/run.hpp"

int main(int argc, char** argv) {
    return create_project::run(argc, argv);
}
