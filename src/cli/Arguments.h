#pragma once
// A small command-line parser: options are declared with their kind and range, and the parsed
// options are kept in the order given, so a later option overrides an earlier one (or a file).

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace skyvane::cli {

class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Choice: one word of a few, checked where the option is applied; shown as --name NAME.
// Length: whole millimetres within Min..Max, typed as millimetres (decimals rounded) or as inches
// with "in" after the number (10in). Size: a propeller's size as it is sold, diameter x pitch in
// inches (10x7), each rounded to whole millimetres.
enum class OptionKind { Flag, Whole, Number, OnOff, Text, Ratio, Choice, Length, Size };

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
    // What the reading did that the person should know of (a rounding), for standard error.
    std::string Note;
};

extern const OptionSpec JsonOption;

// Throws ArgumentError naming the argument on anything unknown, missing or out of range.
std::vector<ParsedOption> ParseOptions(const std::vector<std::string>& args,
                                       const std::vector<OptionSpec>& specs);
// The same, with the options' notes written to `notes`, a line each.
std::vector<ParsedOption> ParseOptions(const std::vector<std::string>& args,
                                       const std::vector<OptionSpec>& specs, std::ostream& notes);

// A length in millimetres rounded to the whole millimetre (halves to even), as a Length option
// reads it ("254.4", "10in"); the note says the rounding when it changed the value. ArgumentError
// naming `name` otherwise.
struct WholeLength {
    std::int64_t Millimetres = 0;
    std::string Note;
};
WholeLength ReadLength(const std::string& name, const std::string& text, bool inches);

// The argument an option takes, as the help shows it ("10..10000", "FILE", "P:M"); empty for a
// flag.
std::string OptionArgument(const OptionSpec& option);
std::string OptionsHelp(const std::vector<OptionSpec>& specs);

} // namespace skyvane::cli
