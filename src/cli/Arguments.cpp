/*
 * Turns command-line words into ParsedOption records by their declared OptionSpec, and lays out
 * the option list for help. ParseOptions walks the words, splits --name=value or takes the next
 * word as the value, finds the spec, and ReadValue converts the text by the spec's kind into
 * Whole, Number, First/Second, or keeps it as Text only. Length and Size values go through
 * ReadLength, which rounds to whole millimetres half to even and records a Note when that changed
 * the value. The overload with a stream prints those notes once the whole line has parsed.
 * OptionsHelp builds one padded line per spec from OptionArgument and the help text.
 */
#include "cli/Arguments.h"

#include "core/Faults.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace skyvane::cli {

namespace {

// The first spec with a matching name wins; a name no spec declares, including a bare word that is
// not an option, ends the parse with ArgumentError.
const OptionSpec& FindSpec(const std::string& name, const std::vector<OptionSpec>& specs)
{
    auto it = std::find_if(specs.begin(), specs.end(),
                           [&](const OptionSpec& s) { return s.Name == name; });
    if (it == specs.end())
        throw ArgumentError(name + ": unknown option (see --help)");
    return *it;
}

double Number(const std::string& name, const std::string& text)
{
    try {
        return ParseNumber(text);
    } catch (const ConvertError& e) {
        throw ArgumentError(name + ": " + e.what()); // the windows' conversion message
    }
}

// The negated comparison rejects zero and negatives, and would also reject NaN, since every
// comparison with NaN is false.
double PositiveNumber(const std::string& name, const std::string& text)
{
    const double value = Number(name, text);
    if (!(value > 0))
        throw ArgumentError(name + ": '" + text + "' must be above 0");
    return value;
}

// The bounds are inclusive. `text` only goes into the message, so the caller chooses how the value
// is shown there.
void InRange(const OptionSpec& declared, const std::string& text, std::int64_t mm)
{
    if (mm < declared.Min || mm > declared.Max)
        throw ArgumentError(declared.Name + ": " + text + " is " + std::to_string(mm) +
                            " mm, outside " + std::to_string(declared.Min) + ".." +
                            std::to_string(declared.Max));
}

// Empty parts are dropped, so two empty notes give an empty note, and one note alone gets no
// separator.
std::string Joined(const std::string& first, const std::string& second)
{
    return first.empty() ? second : second.empty() ? first : first + "; " + second;
}

// "10x7" (or 10X7): diameter and pitch in inches.
void ReadSize(ParsedOption& option, const OptionSpec& declared, const std::string& text)
{
    // Exactly one x or X is required: "10x7x2" and "10-7" are both rejected here, before any
    // number is read.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || text.find_first_of("xX", x + 1) != std::string::npos)
        throw ArgumentError(declared.Name + ": '" + text +
                            "' must be diameter x pitch in inches, as 10x7");
    // Both halves are read as inches and checked against the same Min..Max in millimetres. For
    // "10x7", the diameter is 254 mm exactly with no note, and the pitch is 177.8 mm, rounded to
    // 178 with a pitch note.
    const WholeLength diameter = ReadLength(declared.Name, text.substr(0, x), true);
    const WholeLength pitch = ReadLength(declared.Name, text.substr(x + 1), true);
    InRange(declared, text.substr(0, x) + " in", diameter.Millimetres);
    InRange(declared, text.substr(x + 1) + " in", pitch.Millimetres);
    option.First = static_cast<double>(diameter.Millimetres);
    option.Second = static_cast<double>(pitch.Millimetres);
    option.Note = Joined(diameter.Note.empty() ? "" : "diameter " + diameter.Note,
                         pitch.Note.empty() ? "" : "pitch " + pitch.Note);
    if (!option.Note.empty())
        option.Note = declared.Name + " " + text + ": " + option.Note;
}

void ReadValue(ParsedOption& option, const OptionSpec& declared, const std::string& text)
{
    // The raw text is kept for every kind; Text and Choice keep nothing else, and a flag keeps the
    // empty value.
    option.Text = text;
    switch (declared.Kind) {
    case OptionKind::Flag:
        break;
    case OptionKind::Whole: {
        const auto value = ParseWhole(text);
        if (!value)
            throw ArgumentError(declared.Name + ": '" + text + "' is not a whole number");
        // Inclusive range, checked on the whole number itself, not on any conversion of it.
        if (*value < declared.Min || *value > declared.Max)
            throw ArgumentError(declared.Name + ": " + text + " is outside " +
                                std::to_string(declared.Min) + ".." + std::to_string(declared.Max));
        option.Whole = *value;
        break;
    }
    case OptionKind::OnOff:
        // Only the lowercase words are accepted; "ON" is rejected.
        if (text != "on" && text != "off")
            throw ArgumentError(declared.Name + ": '" + text + "' must be on or off");
        option.Whole = text == "on" ? 1 : 0;
        break;
    case OptionKind::Number:
        option.Number = Number(declared.Name, text);
        break;
    case OptionKind::Text:
    case OptionKind::Choice:
        break;
    case OptionKind::Ratio: {
        const auto colon = text.find(':');
        // Exactly one colon. Both sides must be above zero: "3:1" gives First 3 and Second 1,
        // while "0:1" and "1:2:3" are rejected.
        if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
            throw ArgumentError(declared.Name + ": '" + text + "' must be P:M");
        option.First = PositiveNumber(declared.Name, text.substr(0, colon));
        option.Second = PositiveNumber(declared.Name, text.substr(colon + 1));
        break;
    }
    case OptionKind::Length: {
        // The size check keeps a bare "in" from becoming an empty number: it stays millimetre text
        // and fails as a number. Only all-lowercase or all-uppercase suffixes mean inches.
        const bool inches = text.size() > 2 && (text.ends_with("in") || text.ends_with("IN"));
        const WholeLength length =
            ReadLength(declared.Name, inches ? text.substr(0, text.size() - 2) : text, inches);
        // The range check runs after rounding, so 9.6 mm typed against a minimum of 10 passes as
        // 10.
        InRange(declared, text, length.Millimetres);
        option.Whole = length.Millimetres;
        if (!length.Note.empty())
            option.Note = declared.Name + " " + text + ": " + length.Note;
        break;
    }
    case OptionKind::Size:
        ReadSize(option, declared, text);
        break;
    }
}

} // namespace

WholeLength ReadLength(const std::string& name, const std::string& text, bool inches)
{
    const double typed = PositiveNumber(name, text);
    // 254 / 10 rather than 25.4, which has no exact double: 2.5 inches are 63.5 mm exactly, a
    // half that rounds to even as it should, not a hair below it.
    const double mm = inches ? typed * 254 / 10 : typed;
    // The negated test also rejects infinity and NaN, and it keeps the rounded value well inside
    // the range of std::int64_t before the cast.
    if (!(mm < 1e15))
        throw ArgumentError(name + ": '" + text + "' is too large");
    WholeLength length;
    // Halves go to the even millimetre: 254.5 becomes 254 and 255.5 becomes 256.
    length.Millimetres = static_cast<std::int64_t>(RoundHalfEven(mm));
    // A note appears only when the typed value was not already whole. For inches, it first gives
    // the converted millimetres, so "10in" (254 mm) has none.
    if (static_cast<double>(length.Millimetres) != mm)
        length.Note = (inches ? FormatGeneral(mm) + " mm, " : std::string()) + "rounded to " +
                      std::to_string(length.Millimetres) + " mm";
    return length;
}

const OptionSpec JsonOption{"--json", OptionKind::Flag, 0, 0, "one JSON object, values unrounded"};

std::vector<ParsedOption> ParseOptions(const std::vector<std::string>& args,
                                       const std::vector<OptionSpec>& specs)
{
    std::vector<ParsedOption> parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Only words starting with "--" are split, at the first '='. "--rpm=" gives an empty
        // value, which the kind's reading then rejects or keeps.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec& declared = FindSpec(name, specs);
        ParsedOption option;
        option.Name = declared.Name;
        // A flag's value stays empty. Any other kind takes the next word whatever it is, so in
        // "--rpm --json" the word "--json" is read as the speed and fails as a number.
        if (declared.Kind == OptionKind::Flag) {
            if (inlineValue)
                throw ArgumentError(name + ": takes no value");
        } else if (!inlineValue) {
            if (i + 1 >= args.size())
                throw ArgumentError(name + ": missing value");
            value = args[++i];
        }
        ReadValue(option, declared, value);
        // Options keep command-line order and repeats are all kept, so the code that applies them
        // lets the later one override.
        parsed.push_back(option);
    }
    return parsed;
}

std::vector<ParsedOption> ParseOptions(const std::vector<std::string>& args,
                                       const std::vector<OptionSpec>& specs, std::ostream& notes)
{
    // Notes are printed only after every option has parsed, so a line with an error prints no
    // notes.
    std::vector<ParsedOption> parsed = ParseOptions(args, specs);
    for (const ParsedOption& option : parsed)
        if (!option.Note.empty())
            notes << "skyvane-cli: " << option.Note << "\n";
    return parsed;
}

std::string OptionArgument(const OptionSpec& s)
{
    switch (s.Kind) {
    case OptionKind::Whole:
        return std::to_string(s.Min) + ".." + std::to_string(s.Max);
    case OptionKind::OnOff:
        return "on|off";
    case OptionKind::Number:
        return s.Argument.empty() ? "X" : s.Argument;
    case OptionKind::Text:
        return "FILE";
    case OptionKind::Ratio:
        return "P:M";
    case OptionKind::Length:
        return "MM|Nin";
    case OptionKind::Size:
        return "DxP";
    case OptionKind::Choice: {
        // The option's name without its leading dashes, upper-cased: "--mode" is shown as MODE.
        std::string word = s.Name.substr(s.Name.find_first_not_of('-'));
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }
    case OptionKind::Flag:
        break;
    }
    // A flag gets an empty argument, so its help line shows the name alone.
    return {};
}

std::string OptionsHelp(const std::vector<OptionSpec>& specs)
{
    std::string out;
    for (const OptionSpec& s : specs) {
        std::string left = "  " + s.Name;
        if (const std::string argument = OptionArgument(s); !argument.empty())
            left += " " + argument;
        // Pads to column 34, with at least one space before the help when the left part is 33
        // characters or longer: "  --rpm X" (9 characters) is padded to 34.
        left.resize(std::max<std::size_t>(left.size() + 1, 34), ' ');
        out += left + s.Help + "\n";
    }
    return out;
}

} // namespace skyvane::cli
