// Runs a fuzz target's entry point over files without libFuzzer: each argument is an input file
// or a folder of them (a corpus). CTest runs it over the seed corpus kept in the repository, so
// every test run exercises the targets with g++ alone. An input that takes longer than the
// target's budget fails the run, as libFuzzer's -timeout would.

#include "FuzzTarget.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

char currentInput[4096];

extern "C" void OverBudget(int)
{
    const char head[] = "fuzz replay: over the time budget on ";
    (void)!::write(STDERR_FILENO, head, sizeof head - 1);
    (void)!::write(STDERR_FILENO, currentInput, std::strlen(currentInput));
    (void)!::write(STDERR_FILENO, "\n", 1);
    ::_exit(1);
}

std::vector<std::filesystem::path> Inputs(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            std::vector<fs::path> corpus;
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    corpus.push_back(entry.path());
            std::sort(corpus.begin(), corpus.end());
            inputs.insert(inputs.end(), corpus.begin(), corpus.end());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGALRM, OverBudget);
    const auto inputs = Inputs(argc, argv);
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "fuzz replay: cannot read " << path << "\n";
            return 1;
        }
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        std::snprintf(currentInput, sizeof currentInput, "%s", path.c_str());
        ::alarm(skyvane::fuzz::BudgetSeconds);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ::alarm(0);
    }
    std::cout << "replayed " << inputs.size() << " inputs\n";
    return inputs.empty() ? 1 : 0; // an empty corpus tests nothing
}
