#include "core/TextTable.h"

#include "core/Faults.h"
#include "core/NumberText.h"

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

std::string LinePrefix(const std::string& source, int line)
{
    return source + ":" + std::to_string(line) + ": ";
}

TextTable ParseTextTable(std::string_view text, const std::string& source)
{
    TextTable table;
    bool first = true;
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
        const auto words = Words(line);
        if (words.empty())
            continue;

        TextRow row;
        row.Line = lineNumber;
        std::optional<std::string_view> bad;
        for (const auto word : words) {
            if (const auto value = Number(word))
                row.Values.push_back(*value);
            else if (!bad)
                bad = word;
        }
        if (first && row.Values.empty()) {
            table.HeaderLine = lineNumber;
            for (const auto word : words)
                table.Header.emplace_back(word);
        } else if (bad) {
            throw ConvertError(LinePrefix(source, lineNumber) + "'" + Shown(*bad) +
                               "' is not a number");
        } else {
            table.Rows.push_back(std::move(row));
        }
        first = false;
    }
    return table;
}

} // namespace skyvane
