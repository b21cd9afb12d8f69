// The text tables: blade geometry and measured data read from text, every complaint naming the
// file and the line; and the small-file reader under them.

#include "core/BladeGeometry.h"
#include "core/Faults.h"
#include "core/MeasuredData.h"
#include "files/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace skyvane;

namespace {

// Checks ParseBladeGeometry, ParseMeasuredData and ReadTextFile on test-data files and on inline
// text. Each parser takes the text and a name, and that name opens every complaint. A token that
// does not parse as a number raises ConvertError, and the other faults seen here raise FileError.
// Complaint runs a lambda and turns its outcome into text: the message, "wrong exception: …" or
// "accepted". A wrong outcome therefore fails a message comparison instead of escaping the test.
std::string TestData(const std::string& name)
{
    return std::string(SKYVANE_TEST_DATA) + "/measured/" + name;
}

// Runs `read`, expects the exception type E, and returns its message.
template <class E, class F> std::string Complaint(F read)
{
    // E is caught first, so the expected type returns its bare message. Any other std::exception
    // is prefixed so that it cannot match an expected message.
    try {
        read();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong exception: ") + e.what();
    }
    // Reached only when read threw nothing; "accepted" matches no expected prefix.
    return "accepted";
}

} // namespace

TEST(BladeGeometry, ReadsTheMeasuredTable)
{
    const std::string path = TestData("apce_10x7_geom.txt");
    // The path doubles as the name, so it is both stored in Source and used in messages.
    const BladeGeometry g = ParseBladeGeometry(ReadTextFile(path), path);
    ASSERT_EQ(g.Rows.size(), 18u);
    EXPECT_EQ(g.Source, path);
    EXPECT_EQ(g.Rows.front().RadiusRatio, 0.15);
    EXPECT_EQ(g.Rows.front().ChordRatio, 0.138);
    EXPECT_EQ(g.Rows.front().BladeAngle, 37.86);
    EXPECT_EQ(g.Rows.back().RadiusRatio, 1.0);
    EXPECT_EQ(g.Rows.back().BladeAngle, 11.53);

    // Line ends of another system, tabs, blank lines and no header read the same.
    const BladeGeometry loose =
        ParseBladeGeometry("\r\n0.2\t0.1  30\r\n\n  0.6 0.2 20 \r\n1 0.05 10", "loose");
    // The text has a leading CRLF, a tab separator, a blank line, trailing blanks, a last line
    // with no newline and no header, and it still gives all three rows.
    ASSERT_EQ(loose.Rows.size(), 3u);
    EXPECT_EQ(loose.Rows[1].RadiusRatio, 0.6);
    EXPECT_EQ(loose.Rows[2].BladeAngle, 10);
}

TEST(BladeGeometry, InterpolatesBetweenRowsAndHoldsTheEnds)
{
    const BladeGeometry g = ParseBladeGeometry("r/R c/R beta\n0.2 0.1 30\n0.6 0.2 20\n", "g");
    // 0.3 is a quarter of the way from 0.2 to 0.6, so the chord is 0.1 + 0.25 × 0.1 = 0.125 and
    // the angle is 30 − 0.25 × 10 = 27.5.
    const GeometryRow mid = InterpolateGeometry(g, 0.3);
    EXPECT_DOUBLE_EQ(mid.ChordRatio, 0.125);
    EXPECT_DOUBLE_EQ(mid.BladeAngle, 27.5);
    EXPECT_EQ(InterpolateGeometry(g, 0.6).BladeAngle, 20);
    // Outside the table the end rows are held: 0.1 takes the first row's values and 0.9 the last
    // row's.
    EXPECT_EQ(InterpolateGeometry(g, 0.1).ChordRatio, 0.1);
    EXPECT_EQ(InterpolateGeometry(g, 0.9).ChordRatio, 0.2);
}

TEST(BladeGeometry, BadTablesNameFileAndLine)
{
    const struct {
        const char* text;
        bool notANumber; // ConvertError; FileError otherwise
        const char* says;
    } cases[] = {
        {"r/R c/R beta\n0.2 0.1 30\n0.3 0.1\n", false, "blade.txt:3: expected 3 columns"},
        {"r/R c/R beta\n0.2 0.1 30\n0.3 O.1 20\n", true, "blade.txt:3: 'O.1' is not a number"},
        {"r/R c/R beta\n0.2 0.1 30\n0.3 nan 20\n", true, "blade.txt:3: 'nan' is not a number"},
        {"r/R c/R beta\n0.2 0.1 1e999\n0.3 0.1 20\n", true, "blade.txt:2: '1e999'"},
        {"r/R c/R beta\n0.4 0.1 30\n0.3 0.1 20\n", false,
         "blade.txt:3: r/R 0.3 does not follow 0.4"},
        {"r/R c/R beta\n0.4 0.1 30\n\n0.4 0.1 20\n", false, "blade.txt:4: r/R 0.4 does not"},
        {"r/R c/R beta\n0.4 0.1 30\n1.2 0.1 20\n", false, "blade.txt:3: r/R 1.2 is outside 0..1"},
        {"r/R c/R beta\n0.4 -0.1 30\n0.6 0.1 20\n", false, "blade.txt:2: c/R -0.1 is outside"},
        {"r/R c/R beta\n0.4 0.1 90\n0.6 0.1 20\n", false, "blade.txt:2: blade angle 90"},
        {"r/R c/R beta\n0.4 0.1 30\n", false, "blade.txt: a blade geometry needs at least two"},
        {"", false, "blade.txt: a blade geometry needs"},
        {"r/R c/R beta\n0.2 0.1 30\nr/R c/R beta\n", true, "blade.txt:3: 'r/R' is not a number"},
        {"r/R c/R beta\nRPM average = 4042\n0.2 0.1 30\n", true,
         "blade.txt:2: 'RPM' is not a number"},
        {"RPM average = 4042\n0.2 0.1 30\n0.3 0.1 20\n", true, "blade.txt:1: 'RPM' is not"},
        {"J CT CP eta\n0.2 0.1 0.05 0.3\n0.3 0.1 0.04 0.4\n", false,
         "blade.txt:1: expected the header 'r/R c/R beta'"},
        {"r/R c/R beta\n0.2 0.1 30\n\x01\x02 0.1 20\n", true, "blade.txt:3: '?\?' is not"},
    };
    for (const auto& c : cases) {
        const auto read = [&] { ParseBladeGeometry(c.text, "blade.txt"); };
        const std::string message =
            c.notANumber ? Complaint<ConvertError>(read) : Complaint<FileError>(read);
        // rfind(says, 0) == 0 is a prefix test, so a case need give only the start of the message.
        EXPECT_EQ(message.rfind(c.says, 0), 0u) << c.text << " -> " << message;
    }
}

TEST(MeasuredData, SweepsAndStaticTests)
{
    const std::string sweepPath = TestData("gwsdd_10x6_jb0713_4008.txt");
    const MeasuredData sweep = ParseMeasuredData(ReadTextFile(sweepPath), sweepPath);
    EXPECT_EQ(sweep.Kind, MeasuredKind::Sweep);
    ASSERT_EQ(sweep.Points.size(), 16u);
    EXPECT_EQ(sweep.Points[0].AdvanceRatio, 0.144);
    EXPECT_EQ(sweep.Points[0].Efficiency, 0.327);
    // Line is the point's line in the file, so the first data row after the header is 2.
    EXPECT_EQ(sweep.Points[0].Line, 2);
    // A negative thrust or efficiency is still kept as a point.
    EXPECT_EQ(sweep.Points.back().ThrustCoeff, -0.0097); // windmilling: still a measurement
    EXPECT_EQ(sweep.Points.back().Efficiency, -1.03);

    const std::string staticPath = TestData("apce_10x7_static_pg0811.txt");
    const MeasuredData stand = ParseMeasuredData(ReadTextFile(staticPath), staticPath);
    EXPECT_EQ(stand.Kind, MeasuredKind::Static);
    ASSERT_EQ(stand.Points.size(), 16u);
    // A static test gives RPM, with advance ratio and efficiency read as 0.
    EXPECT_EQ(stand.Points[0].Rpm, 1975);
    EXPECT_EQ(stand.Points[0].AdvanceRatio, 0);
    EXPECT_EQ(stand.Points[0].Efficiency, 0);
    EXPECT_EQ(stand.Points[0].PowerCoeff, 0.0547);

    // A lowercase rpm ct cp header with CRLF line ends is also read as a static test.
    EXPECT_EQ(ParseMeasuredData("rpm ct cp\r\n3000 0.1 0.05\r\n", "x").Kind, MeasuredKind::Static);
}

// The files as the database publishes them: notes above the header, further columns, trailing
// blanks and blank lines.
TEST(TextTables, ReadPublishedFilesAsTheyCome)
{
    const MeasuredData sweep = ParseMeasuredData("RPM average = 4042\n"
                                                 "Propeller: test 10x6\n"
                                                 "\n"
                                                 "J       CT      CP      eta     V  \n"
                                                 "0.10    0.11    0.05    0.22    3.3  \n"
                                                 "\n"
                                                 "0.20\t0.09\t0.045\t0.40\t6.6\n",
                                                 "sweep.txt");
    EXPECT_EQ(sweep.Kind, MeasuredKind::Sweep);
    ASSERT_EQ(sweep.Points.size(), 2u);
    EXPECT_EQ(sweep.Points[0].Line, 5);
    EXPECT_EQ(sweep.Points[1].AdvanceRatio, 0.2);
    EXPECT_EQ(sweep.Points[1].Efficiency, 0.4);

    const MeasuredData stand =
        ParseMeasuredData("Static test\nRPM CT CP\n3000 0.1 0.05\n", "static.txt");
    EXPECT_EQ(stand.Kind, MeasuredKind::Static);
    ASSERT_EQ(stand.Points.size(), 1u);

    // A header spelled beta(deg) with an extra t/c column is accepted, and the fourth value on
    // each row is ignored.
    const BladeGeometry blade = ParseBladeGeometry(
        "Blade measured 2011\nr/R   c/R   beta(deg)   t/c \n0.15 0.17 30 0.08\n0.2 0.18 28 0.08 \n",
        "geom.txt");
    ASSERT_EQ(blade.Rows.size(), 2u);
    EXPECT_EQ(blade.Rows[1].RadiusRatio, 0.2);
    EXPECT_EQ(blade.Rows[1].BladeAngle, 28);
}

TEST(MeasuredData, BadFilesNameFileAndLine)
{
    // A note line on its own is reported as not a number. The same note followed by a header
    // passes, and only the lack of points is reported. A static header with an extra T column
    // still expects 3 columns per row.
    const struct {
        const char* text;
        bool notANumber;
        const char* says;
    } cases[] = {
        {"J CT CP\n0.1 0.1 0.05\n", false, "data.txt:1: expected the header 'J CT CP eta'"},
        {"0.1 0.1 0.05 0.2\n", false, "data.txt:1: expected the header"},
        {"\n\nV T P\n", false, "data.txt:3: expected the header"},
        {"J CT CP eta\n0.1 0.1 0.05\n", false, "data.txt:2: expected 4 columns, found 3"},
        {"RPM CT CP T\n3000 0.1 0.05 0.3\n3100 0.1\n", false,
         "data.txt:3: expected 3 columns, found 2"},
        {"RPM average = 4042\n", true, "data.txt:1: 'RPM' is not a number"},
        {"RPM average = 4042\nJ CT CP eta\n", false, "data.txt: no measured points"},
        {"J CT CP eta\nRPM average = 4042\n0.1 0.1 0.05 0.2\n", true, "data.txt:2: 'RPM'"},
        {"J CT CP eta\n0.1 0.1 0.05 0.2\n-0.1 0.1 0.05 0.2\n", false, "data.txt:3: J -0.1"},
        {"RPM CT CP\n0 0.1 0.05\n", false, "data.txt:2: RPM 0 must be above 0"},
        {"J CT CP eta\n0.1 0.1 x 0.2\n", true, "data.txt:2: 'x' is not a number"},
        {"J CT CP eta\n", false, "data.txt: no measured points"},
    };
    for (const auto& c : cases) {
        const auto read = [&] { ParseMeasuredData(c.text, "data.txt"); };
        const std::string message =
            c.notANumber ? Complaint<ConvertError>(read) : Complaint<FileError>(read);
        // The same prefix test as for blade tables.
        EXPECT_EQ(message.rfind(c.says, 0), 0u) << c.text << " -> " << message;
    }
}

TEST(TextFile, MissingAndOversizedFilesAreFileErrors)
{
    const std::string missing = TestData("no_such_file.txt");
    // A missing file's complaint must contain its path.
    EXPECT_NE(Complaint<FileError>([&] { ReadTextFile(missing); }).find(missing),
              std::string::npos);
    const std::string path = TestData("apce_10x7_geom.txt");
    // The whole file is returned, as many bytes as the file system reports.
    EXPECT_EQ(ReadTextFile(path).size(), std::filesystem::file_size(path));
    // The second argument is a size limit; 100 bytes is below this file's size, so reading it is
    // refused as too large.
    EXPECT_NE(Complaint<FileError>([&] { ReadTextFile(path, 100); }).find("too large"),
              std::string::npos);
}
