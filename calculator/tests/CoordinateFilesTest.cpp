// The coordinate file readers line by line, the geographic plausibility warning, the line buffer
// reader, and grid saves read back with Python's csv module.
#include "calculator/CoordinateFiles.h"
#include "calculator/ConversionGrids.h"
#include "calculator/FileFilters.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/FileDialog.h"
#include "platform/testing/ReferenceTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using varnel::TCoordinateFileKind;
using Kind = TCoordinateFileKind;

// "~" marks a cell the line leaves as it was.
struct LineCase {
    Kind kind;
    std::string line;
    std::vector<QString> cells; // empty: the line is skipped
};

std::string Row(const varnel::TStringGridModel& g, int row) {
    std::string out;
    for (int c = 0; c < g.ColCount(); ++c)
        out += (c ? "|" : "") + g.Cells(c, row).toStdString();
    return out;
}

TEST(CoordinateFiles, EachReaderAcceptsItsShapesAndSkipsTheRest) {
    varnel::testing::TestPrecisions precisions; // UDist 3, UDeg 8
    const std::string longName(80, 'N');
    const LineCase cases[] = {
        // ECEF: ID X Y Z; X Y Z; commas, TABs and blanks mixed.
        {Kind::Point3, "P1,1.5\t2 ,  3", {"P1", "1.500", "2.000", "3.000"}},
        {Kind::Point3, "1e3 2 -3", {"~", "1000.000", "2.000", "-3.000"}},
        {Kind::Point3, "P1 1 2", {}}, // an ID and two numbers: no shape
        {Kind::Point3, "P1 nan 2 3", {}},
        {Kind::Point3, "   ", {}},
        // Planar: ID E N H; E N H; ID E N; E N.
        {Kind::Point2, "P1 10 20 30", {"P1", "10.000", "20.000", "30.000"}},
        {Kind::Point2, "10,20,30", {"~", "10.000", "20.000", "30.000"}},
        {Kind::Point2, "P1 10 20", {"P1", "10.000", "20.000", "~"}},
        {Kind::Point2, "10 20", {"~", "10.000", "20.000", "~"}},
        {Kind::Point2, "P1 10", {}}, // an ID and one number: no shape
        // Geographic: named DMS, DM and D, unnamed the same, latitude and longitude alone.
        {Kind::Geographic,
         "P1 40 30 15.5 29 10 5 100",
         {"P1", "40 30 15.50000000", "29 10 5.00000000", "100.000"}},
        {Kind::Geographic, "P2\t40 30.5,29 10.25 12", {"P2", "40 30.50000000", "29 10.25000000", "12.000"}},
        {Kind::Geographic, "P3 40.5 29.25 7", {"P3", "40.50000000", "29.25000000", "7.000"}},
        {Kind::Geographic,
         "40 30 15.5 29 10 5 100",
         {"~", "40 30 15.50000000", "29 10 5.00000000", "100.000"}},
        {Kind::Geographic, "40 30.5 29 10.25 12", {"~", "40 30.50000000", "29 10.25000000", "12.000"}},
        {Kind::Geographic, "40.5 29.25 7", {"~", "40.50000000", "29.25000000", "7.000"}},
        {Kind::Geographic, "40.5 29.25", {"~", "40.50000000", "29.25000000", "~"}},
        {Kind::Geographic,
         "1 40.5 29.25 7",
         {"1", "40.50000000", "29.25000000", "7.000"}}, // four numbers: named
        {Kind::Geographic, "P1 40.5 29.25", {}},        // no height
        {Kind::Geographic, "P1 nan 29.25 7", {}},
        // Degrees followed by another part keep the sign of "-0" (read as -0.0).
        {Kind::Geographic, "P1 -0 30 15 -0 10 0 5", {"P1", "-0 30 15.00000000", "-0 10 0.00000000", "5.000"}},
        {Kind::Geographic, "-0 30.5 -12 15 1", {"~", "-0 30.50000000", "-12 15.00000000", "1.000"}},
        // A point name is the whole token, and "%" is text.
        {Kind::Geographic,
         longName + " 40.5 29.25 7",
         {QString::fromStdString(longName), "40.50000000", "29.25000000", "7.000"}},
        {Kind::Geographic, "P%s%n%d 40.5 29.25 7", {"P%s%n%d", "40.50000000", "29.25000000", "7.000"}},
        {Kind::Geographic,
         "\xDE"
         "ile 40.5 29.25 7",
         {QStringLiteral("Şile"), "40.50000000", "29.25000000", "7.000"}},
        // Control points: exactly their one shape.
        {Kind::HelmertPoints, "H1 1 2 3 4 5 6", {"H1", "1.000", "2.000", "3.000", "4.000", "5.000", "6.000"}},
        {Kind::HelmertPoints, "H1 1 2 3 4 5", {}},
        {Kind::ControlPoints, "C1;1 2 3 4", {}},
        {Kind::ControlPoints, "C1 1 2 3 4 9", {"C1", "1.000", "2.000", "3.000", "4.000"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        varnel::TStringGridModel grid(4, 2);
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, 1, QStringLiteral("~"));
        grid.SetCells(0, 0, QStringLiteral("No"));
        const varnel::TCoordinateLoad load =
            varnel::LoadCoordinateText(c.kind, c.line + "\r\n", grid, precisions);
        EXPECT_EQ(grid.Cells(0, 0), "No"); // the header stays
        if (c.cells.empty()) {
            EXPECT_EQ(load.accepted, 0);
            EXPECT_EQ(grid.RowCount(), 1);
            continue;
        }
        EXPECT_EQ(load.accepted, 1);
        ASSERT_EQ(grid.RowCount(), 2);
        ASSERT_EQ(grid.ColCount(), static_cast<int>(std::max<size_t>(4, c.cells.size())));
        for (int col = 0; col < static_cast<int>(c.cells.size()); ++col)
            EXPECT_EQ(grid.Cells(col, 1), c.cells[static_cast<size_t>(col)]) << "column " << col;
    }
}

TEST(CoordinateFiles, LinesOfMoreThan199CharactersAreSkippedWholeAndRowsFollowTheAcceptedLines) {
    varnel::TStringGridModel grid(4, 9);
    // A line longer than a read is one unreadable line, never a point made of its tail; 199
    // characters before LF, CR LF or the end of the file are a whole line.
    const std::string fits = "P1 1 2 3 " + std::string(190, 'x'); // 199 characters
    const std::string text = std::string(199, 'a') + " 1 2 3\nbad line\n\n" + fits + "\r\n" + fits + "\n" +
                             fits + "9 4 5 6\r\nP2 4 5 6\n" + fits;
    const varnel::TCoordinateLoad load =
        varnel::LoadCoordinateText(Kind::Point3, text, grid, varnel::DefaultOutputPrecisions());
    EXPECT_EQ(load.accepted, 4);
    EXPECT_EQ(load.longLines, 2);
    ASSERT_EQ(grid.RowCount(), 5);
    const std::string big = "P1|1.000|2.000|3.000";
    EXPECT_EQ(Row(grid, 1), big);
    EXPECT_EQ(Row(grid, 2), big);
    EXPECT_EQ(Row(grid, 3), "P2|4.000|5.000|6.000");
    EXPECT_EQ(Row(grid, 4), big);

    // The geographic reader's warning counts them; a file without long lines gives none.
    QTemporaryDir dir;
    const QString path = dir.filePath("g.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString("P1 40.5 29.25 7\n" + std::string(400, '1') + "\nP2 40.5 29.25 7\n"));
    f.close();
    varnel::TStringGridModel geographic(4, 9);
    varnel::TCoordinateLoad found;
    ASSERT_EQ(
        varnel::LoadGeographicFile(path, geographic, varnel::DefaultOutputPrecisions(), nullptr, &found), 1);
    EXPECT_EQ(found.longLines, 1);
    EXPECT_EQ(geographic.RowCount(), 3);
    EXPECT_EQ(varnel::SkippedLinesMessage(found),
              "Lines longer than 199 characters were skipped as unreadable: 1");
}

// A line of a reader's shape with a number that is not finite fills no row and is counted, also
// where a shorter shape would take the numbers before it.
TEST(CoordinateFiles, LinesWithNumbersThatAreNotFiniteAreSkippedAndCounted) {
    const struct {
        Kind kind;
        const char* line;
    } cases[] = {
        {Kind::Point3, "P1 nan 2 3"},
        {Kind::Point3, "1 2 -inf"},
        {Kind::Point2, "P1 10 20 nan"}, // not ID E N without its height
        {Kind::Point2, "10 1e400 5"},
        {Kind::Point2, "P1 inf 20"},
        {Kind::Point2, "10 NaN"},
        {Kind::Geographic, "P1 40.5 29.25 inf"},
        {Kind::Geographic, "P1 40 30 15 29 10 5 1e400"},
        {Kind::Geographic, "40 nan 29 10.25 12"},
        {Kind::Geographic, "40.5 -infinity"},
        {Kind::HelmertPoints, "H1 1 2 3 4 5 nan"},
        {Kind::ControlPoints, "C1 1 2 inf 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        varnel::TStringGridModel grid(4, 2);
        const varnel::TCoordinateLoad load = varnel::LoadCoordinateText(
            c.kind, std::string(c.line) + "\r\n", grid, varnel::DefaultOutputPrecisions());
        EXPECT_EQ(load.accepted, 0);
        EXPECT_EQ(load.nonFiniteLines, 1);
        EXPECT_EQ(grid.RowCount(), 1);
    }

    // The file readers pass the count on, with the long lines, in one message.
    QTemporaryDir dir;
    const QString path = dir.filePath("c.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString("C1 1 2 3 4\nC2 1 nan 3 4\n" + std::string(400, '1') +
                                      "\nC3 5 6 7 8\nC4 1 2 3 -inf\n"));
    f.close();
    varnel::TStringGridModel grid(5, 9);
    varnel::TCoordinateLoad found;
    EXPECT_FALSE(varnel::LoadControlPointFile(path, grid, varnel::DefaultOutputPrecisions(), &found));
    EXPECT_EQ(found.accepted, 2);
    EXPECT_EQ(Row(grid, 2), "C3|5.000|6.000|7.000|8.000");
    EXPECT_EQ(varnel::SkippedLinesMessage(found),
              "Lines longer than 199 characters were skipped as unreadable: "
              "1\nLines with numbers that are not finite skipped: 2");
    EXPECT_EQ(varnel::SkippedLinesMessage({}), "");
}

TEST(CoordinateFiles, TheGeographicWarningLooksAtTheLastLineThatGaveASecondNumber) {
    struct Case {
        const char* text;
        bool warn;
    };
    const Case cases[] = {
        {"P1 40.5 29.25 7\nP2 40.5 61 7\n", true},  // a D line, longitude above 60
        {"P1 40.5 61 7\nP2 40.5 29.25 7\n", false}, // only the last such line counts
        {"P1 40 30 15 29 10 5 1\n", false},         // DMS: the latitude minutes
        {"P1 40 61 29 10 1\n", true},               // DM minutes above 60
        {"500000 4500000 10\n", true},              // projected coordinates read as geographic
        {"P1 40.5 29 7\nP2 40.5 61\n", true},       // a skipped line read with an ID counts
        {"P1 40.5 61 7\nP2 40.5\nP3\n", true},      // lines with one number give none
        {"P1\n40\n", false},                        // no line gave a second number
        {"P1 40.5 60 7\n", false},                  // 60 itself passes
    };
    for (const Case& c : cases) {
        varnel::TStringGridModel grid(4, 9);
        EXPECT_EQ(
            varnel::LoadCoordinateText(Kind::Geographic, c.text, grid, varnel::DefaultOutputPrecisions())
                .notGeographic,
            c.warn)
            << c.text;
    }
}

TEST(CoordinateFiles, FileReadersReportUnreadableFilesAndCountControlPoints) {
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    varnel::TStringGridModel grid(4, 9);
    grid.SetCells(1, 1, "keep");
    EXPECT_EQ(varnel::LoadPoint3File(dir.filePath("missing.txt"), grid, varnel::DefaultOutputPrecisions()),
              0);
    EXPECT_EQ(
        varnel::LoadGeographicFile(dir.filePath("missing.txt"), grid, varnel::DefaultOutputPrecisions()), 0);
    EXPECT_FALSE(
        varnel::LoadControlPointFile(dir.filePath("missing.txt"), grid, varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_EQ(grid.Cells(1, 1), "keep");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("C1 1 2 3 4\r\nC2 1 2 3 4\r\nnoise\r\n");
    f.close();
    EXPECT_FALSE(varnel::LoadControlPointFile(path, grid, varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 5);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("C3 1 2 3 4\r\n");
    f.close();
    EXPECT_TRUE(varnel::LoadControlPointFile(path, grid, varnel::DefaultOutputPrecisions()));
    EXPECT_FALSE(varnel::LoadHelmertPointFile(path, grid, varnel::DefaultOutputPrecisions()));
    EXPECT_EQ(grid.ColCount(), 7);
    bool warn = true;
    EXPECT_EQ(varnel::LoadGeographicFile(path, grid, varnel::DefaultOutputPrecisions(), &warn), 1);
    EXPECT_FALSE(warn); // "C1 1 2 3 4": ID + four numbers, a second number of 2
}

TEST(CoordinateFiles, TheLineBufferFillsDmRowsFromItsFirstLine) {
    varnel::testing::TestPrecisions precisions;
    precisions.deg = "4";
    precisions.dist = "2";
    varnel::TTempMemo memo;
    memo.SetText("40 30.5 29 10.25 12.345\r\nnot a point\r\n40 30.5 29 nan 1\r\n-0 30 -12 15 1\r\n");
    varnel::TStringGridModel grid(4, 9);
    grid.SetCells(0, 0, "No");
    EXPECT_EQ(varnel::LoadMemoToGrid(memo, grid, precisions), 1);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Row(grid, 0), "No|||");
    EXPECT_EQ(Row(grid, 1), "|40 30.5000|29 10.2500|12.35");
    EXPECT_EQ(Row(grid, 2), "|-0 30.0000|-12 15.0000|1.00");
}

// Reads a saved file with Python's csv module (cp1254) and prints each record's fields joined by
// "|", and whether every line ended with CR LF.
const char* kReadBack = R"(
import csv, sys
data = open(sys.argv[1], 'rb').read()
lines = data.split(b'\n')
print('CRLF' if all(l.endswith(b'\r') for l in lines[:-1]) and lines[-1] == b'' else 'LF')
for rec in csv.reader(data.decode('cp1254').splitlines(), delimiter=sys.argv[2]):
    print('|'.join(rec))
)";

TEST(CoordinateFiles, SavesWriteEveryRowFromTheHeaderWithTheChosenSeparator) {
    VARNEL_REQUIRE_TOOL("python3");
    QTemporaryDir dir;
    varnel::TStringGridModel grid(4, 4);
    varnel::SetGridHeader(grid, "No Easting Northing Elevation");
    const QStringList row1 = {"P%s1", "-0 30 0.00", "Şile", "1.000"};
    for (int c = 0; c < 4; ++c)
        grid.SetCells(c, 1, row1[c]);
    grid.SetCells(0, 2, "P2");
    // The three filters of the save dialog, as the dialog names them.
    const struct {
        int index;
        const char* delimiter;
    } filters[] = {{1, "\t"}, {2, ","}, {3, " "}};
    for (const auto& f : filters) {
        const QString selected = varnel::QtFilterAt(varnel::kTextSaveFilter, f.index);
        const int kind =
            varnel::SeparatorFromFilterIndex(varnel::FilterIndexFromQt(varnel::kTextSaveFilter, selected));
        const QString path = dir.filePath(QString("grid%1.txt").arg(f.index));
        QString error;
        ASSERT_TRUE(varnel::SaveGridToTextFile(grid, path, kind, &error)) << error.toStdString();
        if (f.index == 3) continue; // blanks in cells make a blank-separated file ambiguous
        const auto out = varnel::testing::RunTool("/usr/bin/python3",
                                                  {"-c", kReadBack, path.toStdString(), f.delimiter}, "");
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, "CRLF\nNo|Easting|Northing|Elevation\nP%s1|-0 30 0.00|Şile|1.000\nP2|||\n|||\n")
            << f.index;
    }
    QFile space(dir.filePath("grid3.txt"));
    ASSERT_TRUE(space.open(QIODevice::ReadOnly));
    EXPECT_EQ(space.readAll(), QByteArray("No Easting Northing Elevation\r\nP%s1 -0 30 0.00 \xDE"
                                          "ile 1.000\r\nP2   \r\n   \r\n"));

    // A file that cannot be written says why; nothing is created.
    QString error;
    EXPECT_FALSE(varnel::SaveGridToTextFile(grid, dir.filePath("missing/grid.txt"), 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/grid.txt")));
}

TEST(FileFilters, ChosenQtFiltersGiveTheirIndexAndNamesTheirExtensions) {
    const QString vcl = "Text files [*.txt]|*.txt|All files [*.*]|*.*|Some|*.a;*.b";
    EXPECT_EQ(varnel::FilterIndexFromQt(vcl, "Some (*.a *.b)"), 3);
    EXPECT_EQ(varnel::QtFilterAt(vcl, 2), "All files [*.*] (*.*)");
    EXPECT_EQ(varnel::QtFilterAt(vcl, 9), "Text files [*.txt] (*.txt)");
    EXPECT_EQ(varnel::FilterIndexFromQt(vcl, "unknown"), 1);
    // Two filters of the same patterns stay apart by their names.
    EXPECT_EQ(varnel::FilterIndexFromQt(varnel::kTextSaveFilter, "Space Delimited [*.txt] (*.txt)"), 3);
    EXPECT_EQ(varnel::SeparatorFromFilterIndex(3), 2);
    EXPECT_EQ(varnel::SeparatorFromFilterIndex(2), 1);
    EXPECT_EQ(varnel::SeparatorFromFilterIndex(0), 0);
    EXPECT_EQ(varnel::WithDefaultExtension("/d/a", "datum"), "/d/a.datum");
    EXPECT_EQ(varnel::WithDefaultExtension("/d.x/a.b", "datum"), "/d.x/a.b");
    EXPECT_EQ(varnel::ChangeFileExt("/d.x/track", ".zdr.kmz"), "/d.x/track.zdr.kmz");
    EXPECT_EQ(varnel::ChangeFileExt("/d/track.txt", ".zdr.kmz"), "/d/track.zdr.kmz");
}

} // namespace
