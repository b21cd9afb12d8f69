// skyvane-cli: the program's calculations without windows, for scripts and checks.

#include "cli/Commands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return skyvane::cli::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                              std::cerr);
}
