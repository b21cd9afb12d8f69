#include "core/TextTable.h"

#include "core/Faults.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

namespace skyvane {

namespace {

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word)
{
    if (ValidationCode(word) != 0)
        return std::nullopt;
    try {
        return ParseNumber(word);
    } catch (const ConvertError&) {
        return std::nullopt; // beyond the range of a double
    }
}

// A word shown in a message: control characters and very long words would garble it.
std::string Shown(std::string_view word)
{
    std::string shown;
    for (const char c : word.substr(0, 40))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return word.size() > 40 ? shown + "..." : shown;
}

} // namespace

bool HeaderStartsWith(const std::vector<std::string>& header, const std::vector<std::string>& names)
{
    auto same = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    return header.size() >= names.size() &&
           std::equal(names.begin(), names.end(), header.begin(), same);
}

std::string LinePrefix(const std::string& source, int line)
{
    return source + ":" + std::to_string(line) + ": ";
}

namespace {

// One line that is not blank, its words read as numbers where they are numbers.
struct ReadLine {
    int Line = 0;
    std::vector<std::string_view> Words;
    std::vector<double> Values;
    std::optional<std::string_view> Bad; // the first word that is not a number
};

[[noreturn]] void NotANumber(const std::string& source, const ReadLine& line)
{
    throw ConvertError(LinePrefix(source, line.Line) + "'" + Shown(*line.Bad) +
                       "' is not a number");
}

std::vector<ReadLine> ReadLines(std::string_view text)
{
    std::vector<ReadLine> lines;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ReadLine read;
        read.Line = lineNumber;
        read.Words = Words(line);
        if (read.Words.empty())
            continue;
        for (const auto word : read.Words) {
            if (const auto value = Number(word))
                read.Values.push_back(*value);
            else if (!read.Bad)
                read.Bad = word;
        }
        lines.push_back(std::move(read));
    }
    return lines;
}

} // namespace

TextTable ParseTextTable(std::string_view text, const std::string& source)
{
    const std::vector<ReadLine> lines = ReadLines(text);
    const auto isData = [](const ReadLine& l) { return !l.Bad; };
    const auto firstData = std::find_if(lines.begin(), lines.end(), isData);
    // Published files may open with notes such as "RPM average = 4042": the header is the last
    // line of words alone before the data, and whatever comes before it is passed over. A line
    // that mixes numbers and words anywhere else is a damaged row.
    auto header = std::find_if(std::make_reverse_iterator(firstData), lines.rend(),
                               [](const ReadLine& l) { return l.Values.empty(); });
    auto rowsFrom = lines.begin();
    TextTable table;
    if (header != lines.rend()) {
        const ReadLine& h = *header;
        table.HeaderLine = h.Line;
        for (const auto word : h.Words)
            table.Header.emplace_back(word);
        rowsFrom = header.base();
    }
    for (auto l = rowsFrom; l != lines.end(); ++l) {
        if (l->Bad)
            NotANumber(source, *l);
        table.Rows.push_back({l->Line, l->Values});
    }
    return table;
}

} // namespace skyvane
