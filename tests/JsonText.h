#pragma once
// Reading single values out of the command line's JSON, as the tests of the command line and of
// the windows that must agree with it do.

#include <string>

namespace skyvane::testing {

// The value after "key": in a JSON text as written, its first occurrence from `from` on;
// "missing" when there is none.
inline std::string JsonValue(const std::string& json, const std::string& key,
                             std::string::size_type from = 0)
{
    const auto at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos)
        return "missing";
    const auto start = at + key.size() + 4;
    return json.substr(start, json.find_first_of(",}", start) - start);
}

inline double JsonNumber(const std::string& json, const std::string& key,
                         std::string::size_type from = 0)
{
    return std::stod(JsonValue(json, key, from));
}

} // namespace skyvane::testing
