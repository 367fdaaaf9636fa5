/*
 * Runs the simulator program with the command-line arguments, minus the program's own name.
 */
#include <string>
#include <vector>

#include "Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return sim::runProgram(arguments);
}
