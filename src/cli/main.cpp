// skyvane-cli: the program's calculations without windows, for scripts and checks.

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "core/Faults.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return skyvane::cli::Run(args, std::cout);
    } catch (const skyvane::cli::ArgumentError& e) {
        std::cerr << "skyvane-cli: " << e.what() << "\n";
        return 2;
    } catch (const skyvane::Fault& e) {
        std::cerr << "skyvane-cli: " << e.what() << "\n";
        return 2;
    }
}
