#pragma once
// A small command-line parser: options are declared with their kind and range, and the parsed
// options are kept in the order given, so a later option overrides an earlier one (or a file).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace skyvane::cli {

class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Choice: one word of a few, checked where the option is applied; shown as --name NAME.
enum class OptionKind { Flag, Whole, Number, OnOff, Text, Ratio, Choice };

struct OptionSpec {
    std::string Name; // with the leading dashes
    OptionKind Kind;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    std::string Help;
    std::string Argument{}; // what the help calls a Number's value ("PERCENT"); X when empty
};

struct ParsedOption {
    std::string Name;
    std::int64_t Whole = 0; // Whole, and OnOff as 0/1
    std::string Text;       // Text, and the raw value of every kind
    double First = 0;       // Ratio P:M
    double Second = 0;
    double Number = 0; // a real number value (Text options read with ParseNumber)
};

extern const OptionSpec JsonOption;

// Throws ArgumentError naming the argument on anything unknown, missing or out of range.
std::vector<ParsedOption> ParseOptions(const std::vector<std::string>& args,
                                       const std::vector<OptionSpec>& specs);

// The argument an option takes, as the help shows it ("10..10000", "FILE", "P:M"); empty for a
// flag.
std::string OptionArgument(const OptionSpec& option);
std::string OptionsHelp(const std::vector<OptionSpec>& specs);

} // namespace skyvane::cli
