// Thinning by spacing against a few lines of plain Python reading the same grid export.
#include "calculator/PointThinning.h"
#include "calculator/CoordinateFiles.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/testing/ReferenceTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The IDs a minimum spacing keeps, from the TAB export of the whole grid (header first).
const char* kReference = R"(
import math, sys
rows = [l.split('\t') for l in open(sys.argv[1], encoding='cp1254', newline='').read().split('\r\n')[1:-1]]
spacing = float(sys.argv[2])
kept = [0]; e, n = float(rows[0][1]), float(rows[0][2])
for i, r in enumerate(rows[1:], 1):
    if r[1] == '' or r[2] == '': continue
    if math.hypot(float(r[1]) - e, float(r[2]) - n) >= spacing:
        kept.append(i); e, n = float(r[1]), float(r[2])
if kept[-1] != len(rows) - 1 and rows[-1][1] != '': kept.append(len(rows) - 1)
print(' '.join(rows[i][0] for i in kept))
)";

using Points = std::vector<std::array<const char*, 3>>;

// Builds a 4-column grid of `rows` rows. Row 0 holds only the "No" header word. Each point fills
// columns 0-2 of the next row, with column 3 set to "0.000". Rows past the last point are left as
// the grid makes them, which the trailing-rows cases rely on.
std::unique_ptr<varnel::TStringGridModel> Grid(const Points& points, int rows) {
    auto grid = std::make_unique<varnel::TStringGridModel>(4, rows);
    varnel::TStringGridModel& g = *grid;
    g.SetCells(0, 0, "No");
    int r = 1;
    for (const auto& p : points) {
        g.SetCells(0, r, p[0]);
        g.SetCells(1, r, p[1]);
        g.SetCells(2, r, p[2]);
        g.SetCells(3, r, "0.000");
        ++r;
    }
    return grid;
}

std::string KeptIds(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    std::string ids;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.endsWith('\r'));
        ids += (ids.empty() ? "" : " ") + line.split('\t').first().toStdString();
    }
    return ids;
}

TEST(PointThinning, KeepsWhatThePythonReferenceKeeps) {
    VARNEL_REQUIRE_TOOL("python3");
    QTemporaryDir dir;
    std::vector<std::array<std::string, 3>> line;
    for (int i = 0; i <= 13; ++i)
        line.push_back({"L" + std::to_string(i), std::to_string(1000 + i) + ".000", "5.000"});
    // metre is built only after line is complete. Growing line would move its strings, and short
    // ones can change address, which would leave the stored c_str pointers dangling.
    std::vector<std::array<const char*, 3>> metre;
    for (const auto& p : line)
        metre.push_back({p[0].c_str(), p[1].c_str(), p[2].c_str()});
    struct Case {
        const char* name;
        Points points;
        int rows;
        double spacing;
        const char* expected;
        // reducedFrom is the row count minus the header, trailing empty rows included: 15 rows
        // give 14 and 9 rows give 8.
        int reducedFrom;
    };
    // With 1 m steps from 1000 to 1013 and spacing 5, L0 is kept, then L5 and L10 at exactly 5 m
    // each. L13, only 3 m on, is added as the last row. An exact 5 m (a 3-4-5 triangle) counts as
    // reached, and a row with an empty northing is passed over rather than ending the track.
    const Case cases[] = {
        {"1 m line, spacing 5", metre, 15, 5, "L0 L5 L10 L13", 14},
        {"spacing beyond the track", metre, 15, 100, "L0 L13", 14},
        {"exact distance", {{"A", "0", "0"}, {"B", "3", "4"}, {"C", "3.1", "4"}}, 4, 5, "A B C", 3},
        {"single row", {{"A", "1", "1"}}, 2, 5, "A", 1},
        {"trailing empty rows", {{"A", "0", "0"}, {"B", "1", "0"}, {"C", "9", "0"}}, 9, 5, "A C", 8},
        {"trailing rows, last too near", {{"A", "0", "0"}, {"B", "1", "0"}, {"C", "4", "0"}}, 9, 5, "A", 8},
        {"empty northing passed over", {{"A", "0", "0"}, {"B", "50", ""}, {"C", "9", "0"}}, 4, 5, "A C", 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = Grid(c.points, c.rows);
        const QString saved = dir.filePath(QString("track%1.csv").arg(n++));
        ASSERT_TRUE(varnel::SaveGridToTextFile(*grid, saved, 0));
        varnel::TTempMemo memo;
        memo.Add("old");
        const varnel::TThinning t = varnel::SaveThinnedBySpacing(c.spacing, *grid, memo, saved);
        ASSERT_EQ(t.status, varnel::TThinning::Saved) << t.message.toStdString();
        EXPECT_EQ(KeptIds(t.path), c.expected);
        const auto python = varnel::testing::RunTool(
            "/usr/bin/python3", {"-c", kReference, saved.toStdString(), std::to_string(c.spacing)}, "");
        ASSERT_TRUE(python);
        EXPECT_EQ(*python, std::string(c.expected) + "\n");
        EXPECT_EQ(t.reducedFrom, c.reducedFrom);
        // The count of saved points in the message is what the buffer holds after the call.
        EXPECT_EQ(t.message, QString("Saved %1 points (reduced from %2) to:\n%3")
                                 .arg(memo.Count())
                                 .arg(c.reducedFrom)
                                 .arg(t.path));
    }
    // Thinned files are named after the export: track0.csv with spacing 5 becomes
    // track0.spaced.5.0m.txt in the same folder.
    EXPECT_TRUE(QFile::exists(dir.filePath("track0.spaced.5.0m.txt")));
}

TEST(PointThinning, NamesSpacingRowsAndErrors) {
    // The spacing is written with one decimal (2.26 gives 2.3). It replaces only an extension of
    // the file name, not a dot in a folder name.
    EXPECT_EQ(varnel::SpacedFileName("/d/track.csv", 5), "/d/track.spaced.5.0m.txt");
    EXPECT_EQ(varnel::SpacedFileName("/d.x/track", 2.26), "/d.x/track.spaced.2.3m.txt");
    // A 3-4-5 triangle at coordinates in the millions still gives exactly 5.
    EXPECT_DOUBLE_EQ(varnel::PlanarDistance(1e6, 4e6, 1e6 + 3, 4e6 - 4), 5.0);

    QTemporaryDir dir;
    const QString saved = dir.filePath("t.txt");
    varnel::TTempMemo memo;
    memo.Add("old");
    // No data row: nothing, not even a message; the buffer is emptied all the same.
    EXPECT_EQ(varnel::SaveThinnedBySpacing(5, varnel::TStringGridModel(4, 1), memo, saved).status,
              varnel::TThinning::NoRows);
    EXPECT_EQ(memo.Count(), 0);
    // Row 2's easting "x" is not a number, yet spacings 0 and -1 return BadSpacing without
    // throwing, so the spacing is checked before any cell is converted.
    const auto bad = Grid({{"A", "0", "0"}, {"B", "x", "1"}}, 3);
    const varnel::TStringGridModel& grid = *bad;
    for (double spacing : {0.0, -1.0}) {
        const varnel::TThinning t = varnel::SaveThinnedBySpacing(spacing, grid, memo, saved);
        EXPECT_EQ(t.status, varnel::TThinning::BadSpacing);
        EXPECT_EQ(t.message, "Spacing must be greater than 0");
    }
    // A spacing that is not a finite number is refused, as typed ("1e400" overflows a double) or as
    // NaN: no thinned list.
    const auto points = Grid({{"A", "0", "0"}, {"B", "3", "4"}, {"C", "6", "8"}}, 4);
    for (double spacing : {static_cast<double>(varnel::StrToFloat(std::string_view("1e400"))),
                           std::numeric_limits<double>::quiet_NaN()}) {
        const varnel::TThinning t = varnel::SaveThinnedBySpacing(spacing, *points, memo, saved);
        EXPECT_EQ(t.status, varnel::TThinning::BadSpacing) << spacing;
        EXPECT_EQ(t.message, "Spacing must be a finite number greater than 0");
        // The folder holds no file at all, so the refused calls wrote neither a thinned list nor
        // anything else.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0) << spacing;
    }
    // A cell that is not a number is a conversion error; row 1's also when empty. No file.
    EXPECT_THROW(varnel::SaveThinnedBySpacing(5, grid, memo, saved), varnel::EConvertError);
    EXPECT_THROW(varnel::SaveThinnedBySpacing(5, *Grid({{"A", "", "0"}}, 2), memo, saved),
                 varnel::EConvertError);
    EXPECT_FALSE(QFile::exists(varnel::SpacedFileName(saved, 5)));
    // A list that cannot be written says so.
    const varnel::TThinning t =
        varnel::SaveThinnedBySpacing(5, *Grid({{"A", "0", "0"}}, 2), memo, dir.filePath("no/t.txt"));
    EXPECT_EQ(t.status, varnel::TThinning::WriteFailed);
    EXPECT_TRUE(t.message.contains("no/t.spaced.5.0m.txt"));
}

} // namespace
