#pragma once
// compare --json's points read back, for the tests that check figures through the command line.
// The numbers carry 17 significant digits, so every double comes back as it was.

#include <string>
#include <vector>

namespace skyvane::test {

// Every value of one key in compare --json's points, in order.
inline std::vector<double> PointValues(const std::string& json, const std::string& key)
{
    std::vector<double> values;
    const std::string tag = "\"" + key + "\": ";
    for (auto at = json.find(tag); at != std::string::npos; at = json.find(tag, at + 1))
        values.push_back(std::stod(json.substr(at + tag.size())));
    return values;
}

// The points' columns, measured and predicted.
struct ComparedColumns {
    std::vector<double> ctMeasured, ct, cpMeasured, cp, etaMeasured, eta;
};

inline ComparedColumns ComparedPoints(const std::string& json)
{
    return {PointValues(json, "ct_measured"),  PointValues(json, "ct"),
            PointValues(json, "cp_measured"),  PointValues(json, "cp"),
            PointValues(json, "eta_measured"), PointValues(json, "eta")};
}

} // namespace skyvane::test
