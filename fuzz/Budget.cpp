// Linked into the libFuzzer builds only: hands the target's time budget to libFuzzer as
// -timeout, unless the command line sets one.

#include "FuzzTarget.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    for (int i = 0; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-timeout=", 9) == 0)
            return 0;
    texts.assign(*argv, *argv + *argc);
    texts.push_back("-timeout=" + std::to_string(skyvane::fuzz::BudgetSeconds));
    for (auto& text : texts)
        args.push_back(text.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = args.data();
    return 0;
}
