// Batch file conversion: line shapes, reads of at most 499 characters, the large-file threshold,
// the eight conversion members against the grid conversion, the fitted members and failed writes.
#include "calculator/BatchConversion.h"

#include "calculator/testing/ConversionDatums.h"

#include "calculator/CoordinateFiles.h"
#include "calculator/ParameterTexts.h"
#include "calculator/StringGridModel.h"
#include "geodesy/testing/TestDatums.h"
#include "geodesy/testing/TestPrecisions.h"
#include "platform/NumberText.h"
#include "platform/testing/FifoReader.h"
#include "platform/testing/ReferenceTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Short names for the two shared datums, used when cases need to edit a copy.
const DatumDefinition& kA = kLeftDatum;
const DatumDefinition& kB = kRightDatum;

TBatchParameters Parameters(TPageConversion c) {
    // Only the texts are set; captions stay empty, so fitted members given these parameters have
    // no fit to use.
    TBatchParameters b;
    b.texts = ConversionTextsFor(c);
    return b;
}

const TBatchMember& Member(const char* handler) {
    // The handler must name an existing member: the result of FindBatchMember is dereferenced
    // without a check.
    return *FindBatchMember(QString::fromLatin1(handler));
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // EXPECT rather than ASSERT, so a failed open is reported and the test goes on; the file is
    // flushed and closed when f goes out of scope.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    // A marker text instead of empty bytes, so a missing file never compares equal to an empty
    // output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Geographic lines need three values after an optional name, each angle given as degrees alone,
// degrees and minutes, or degrees, minutes and seconds. Planar lines take two or three values, and
// ECEF lines exactly three. For example, "-33 52 10.5" is -(33 + 52/60 + 10.5/3600) = -33.8695833,
// and "12 41 30 36 29 0 0 5" reads "12" as a name and 41 + 30/60 + 36/3600 = 41.51.
TEST(BatchConversion, LineShapes) {
    const struct {
        TBatchInput input;
        const char* line;
        bool accepted;
        const char* name; // "" for no name
        double v0, v1, v2;
        bool hasHeight;
    } cases[] = {
        {TBatchInput::Geographic, "-33 52 10.5 151 12 30 45", true, "", -33.86958333333333, 151.2083333333333,
         45, true},
        {TBatchInput::Geographic, "-0 30 10 15 2", true, "", -0.5, 10.25, 2, true},
        {TBatchInput::Geographic, "P -0 30 0 -0 0 36 2", true, "P", -0.5, -0.01, 2, true},
        {TBatchInput::Geographic, "12 41 30 36 29 0 0 5", true, "12", 41.51, 29, 5, true},
        {TBatchInput::Geographic, "name 41.5 29.25 5", true, "name", 41.5, 29.25, 5, true},
        {TBatchInput::Geographic, "41.5 29.25 5", true, "", 41.5, 29.25, 5, true},
        {TBatchInput::Geographic, "name 41.5 29.25", false, "", 0, 0, 0, true},
        {TBatchInput::Geographic, "41.5 29.25", false, "", 0, 0, 0, true},
        {TBatchInput::Geographic, "Lat Lon Height", false, "", 0, 0, 0, true},
        {TBatchInput::Geographic, "   ", false, "", 0, 0, 0, true},
        {TBatchInput::Planar, "P1 500000 4000000 12", true, "P1", 500000, 4000000, 12, true},
        {TBatchInput::Planar, "500000 4000000 12", true, "", 500000, 4000000, 12, true},
        {TBatchInput::Planar, "P1 500000 4000000", true, "P1", 500000, 4000000, 0, false},
        {TBatchInput::Planar, "500000 4000000", true, "", 500000, 4000000, 0, false},
        {TBatchInput::Planar, "P1 500000", false, "", 0, 0, 0, true},
        {TBatchInput::Ecef, "P 1 2 3", true, "P", 1, 2, 3, true},
        {TBatchInput::Ecef, "1 2 3", true, "", 1, 2, 3, true},
        {TBatchInput::Ecef, "P 1 2", false, "", 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto p = ParseBatchLine(c.input, c.line);
        ASSERT_EQ(p.has_value(), c.accepted);
        if (!p) continue;
        // A case's name is present exactly when its text is not empty.
        EXPECT_EQ(p->hasName, *c.name != 0);
        EXPECT_EQ(p->name, c.name);
        EXPECT_NEAR(p->v[0], c.v0, 1e-12);
        EXPECT_NEAR(p->v[1], c.v1, 1e-12);
        EXPECT_NEAR(p->v[2], c.v2, 1e-12);
        EXPECT_EQ(p->hasHeight, c.hasHeight);
    }
    // The places of the values read from plain decimal texts of their own; none for angles of parts
    // or lines the C library reads.
    const struct {
        TBatchInput input;
        const char* line;
        int decimals[3];
    } placed[] = {
        {TBatchInput::Geographic, "P 41.12345678 16.5 100.25", {8, 1, 2}},
        {TBatchInput::Geographic, "P 41 30 16 15 100.25", {-1, -1, 2}},
        {TBatchInput::Geographic, "P 41 30 36 16 15 0 100.125", {-1, -1, 3}},
        {TBatchInput::Geographic, "41.5 16.5 100", {-1, -1, -1}},
        {TBatchInput::Ecef, "P 4208830.512 2334850.02 4171267", {3, 2, 0}},
        {TBatchInput::Ecef, "P 0x10 2 3", {-1, -1, -1}},
        {TBatchInput::Planar, "P1 500000.5 4000000.25 12", {1, 2, 0}},
        {TBatchInput::Planar, "P1 500000.5 4000000.25", {-1, -1, -1}},
    };
    // For example, "P 41 30 16 15 100.25" gives -1 for both angles in parts and 2 for the height's
    // two decimals; the planar line without height gives -1 for all three places.
    for (const auto& c : placed) {
        SCOPED_TRACE(c.line);
        const auto p = ParseBatchLine(c.input, c.line);
        ASSERT_TRUE(p.has_value());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p->decimals[i], c.decimals[i]) << "value " << i;
    }
    // A long name is kept whole.
    const std::string longName(300, 'n');
    // A 300-character name is kept whole.
    EXPECT_EQ(ParseBatchLine(TBatchInput::Ecef, longName + " 1 2 3")->name, longName);
}

// The file holds eight lines: 499 x, 500 ones, an empty line, 498 y, 499 z, 500 ones, 498 v
// followed by CR and then CR LF, and 499 w with no end. The two 500-character lines are left out
// and counted in longLines.
TEST(BatchConversion, ReadsLinesOfAtMost499CharactersAndCountsTheThreshold) {
    QTemporaryDir dir;
    const std::string long500(500, '1');
    const QString path = Write(
        dir, "long.txt",
        QByteArray::fromStdString(std::string(499, 'x') + "\n" + long500 + "\r\n\n" + std::string(498, 'y') +
                                  "\r\n" + std::string(499, 'z') + "\r\n" + long500 + "\n" +
                                  std::string(498, 'v') + "\r\r\n" + std::string(499, 'w')));
    std::vector<std::string> lines;
    long long longLines = 0;
    ASSERT_TRUE(ReadBatchLines(path, longLines, [&](std::string& l) { lines.push_back(l); }));
    // 499 characters with LF, CR LF or at the end are whole lines; the 500-character lines are
    // unreadable and never split into parts.
    // A CR before the CR LF is one of the line's 499 characters.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(499, 'x'));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(498, 'y'));
    EXPECT_EQ(lines[3], std::string(499, 'z'));
    // The stray CR counts as the v line's 499th character, so the line stays readable and is
    // handed over as its 498 letters.
    EXPECT_EQ(lines[4], std::string(498, 'v'));
    EXPECT_EQ(lines[5], std::string(499, 'w'));
    EXPECT_EQ(longLines, 2);
    // CountBatchLines counts every line, the unreadable ones included, and gives -1 for a file
    // that does not exist.
    EXPECT_EQ(CountBatchLines(path), 8);
    EXPECT_EQ(CountBatchLines(dir.filePath("none")), -1);

    QByteArray lines500k;
    for (int i = 0; i < 500000; ++i)
        lines500k += "1 2 3\n";
    // 500000 lines count to kBatchGridLimit, and one empty line more counts one past it, so the
    // limit is exactly 500000 lines.
    EXPECT_EQ(CountBatchLines(Write(dir, "a.txt", lines500k)), kBatchGridLimit);
    EXPECT_EQ(CountBatchLines(Write(dir, "b.txt", lines500k + "\n")), kBatchGridLimit + 1);
}

// A NUL read where a full read ends, or anywhere else in a long line, does not end the line: the
// line is one unreadable line and its tail no point. On a short line it ends the text parsed.
TEST(BatchConversion, ANulInsideALongLineLeavesItTooLong) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    // The NUL is the 499th character, where a full read ends, and the point after it is not read
    // as a point.
    const std::string nulLast = std::string(498, 'x') + '\0' + "P9 4100100.5 1150200.25 4700300.75\n";
    const std::string nulEarly = std::string(100, 'y') + '\0' + std::string(450, 'z') + " 4 5 6\n";
    const std::string point = "Q 4100100.5 1150200.25 4700300.75\n";
    // On this short line the NUL ends the text that is parsed, so " 7 8" after it is dropped and
    // the point stands.
    const std::string shortNul = std::string("R 4100100.5 1150200.25 4700300.75") + '\0' + " 7 8\n";
    const QString in =
        Write(dir, "nul.txt", QByteArray::fromStdString(nulLast + point + nulEarly + shortNul));
    std::vector<std::string> lines;
    long long longLines = 0;
    ASSERT_TRUE(ReadBatchLines(in, longLines, [&](std::string& l) { lines.push_back(l); }));
    EXPECT_EQ(lines, (std::vector<std::string>{point.substr(0, point.size() - 1),
                                               "R 4100100.5 1150200.25 4700300.75"}));
    // nulLast and nulEarly are the two long lines; all four lines are counted.
    EXPECT_EQ(longLines, 2);
    EXPECT_EQ(CountBatchLines(in), 4);

    const TBatchMember& m = Member("bECEFFileOpen1Click");
    const QString out = dir.filePath("o.txt");
    // The expected count of 4 lines matches the file, so the result has no short-input note, only
    // the count of long lines.
    const TBatchResult r = ConvertBatchFile(m, in, out, "\t", Parameters(m.conversion), precisions, 4);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.longLines, 2);
    EXPECT_FALSE(Read(out).contains("P9"));
    EXPECT_EQ(BatchResultText(m, r, "o"),
              "Conversion complete.\n2 points converted.\nOutput: o\nLines longer "
              "than 499 characters skipped: 2");
}

TEST(BatchConversion, PreviewShowsTheFirstFivePointsInTheirOwnForm) {
    TestPrecisions precisions;
    // Degree precision 2 and distance precision 1 decide the preview's decimals: seconds "15.50",
    // minutes "30.00", height "2.0".
    precisions.deg = "2";
    precisions.dist = "1";
    QTemporaryDir dir;
    const QString path =
        Write(dir, "g.txt",
              "Name,Lat,Lon,H\n\nP1\t-0 30 15.5 10 20 5 2\n-0 30 10 15 2\n41.5 29.25 5\nx 1 2 3\nA 1 2 3\n"
              "B 1 2 3\n");
    const auto rows = PreviewBatchFile(Member("sGeoFileOpen1Click"), path, precisions);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0], "P1");
    EXPECT_EQ(rows[0][1], "-0 30 15.50");
    EXPECT_EQ(rows[0][3], "2.0");
    // The second point has no name, so its name cell holds no value at all rather than an empty
    // text.
    EXPECT_FALSE(rows[1][0].has_value());
    EXPECT_EQ(rows[1][1], "-0 30.00");
    EXPECT_EQ(rows[2][1], "41.50");
    EXPECT_EQ(rows[4][0], "A");
}

// The conversion members write what the grid conversion writes for the same rounded points, CR LF
// ends, the separator of the save dialog, names as data (a '%' stays as it is).
TEST(BatchConversion, MembersWriteWhatTheGridWrites) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    // "%s%n" checks that a name is copied as data. Of the three points, the TM member skips "0 0
    // 0" as the origin, which is why its count is 2. The header line is refused.
    const QString in = Write(dir, "in.txt", "%s%n 48.5 16.26 10\n48 30 16 15 36 12\n0 0 0\nheader line\n");
    // The second ECEF line has two numbers, so only Q converts.
    const QString ecefIn = Write(dir, "x.txt", "Q 4100100.5 1150200.25 4700300.75\nR 4100100.5 1150200.25\n");
    const QString out = dir.filePath("out.txt");
    const struct {
        const char* handler;
        QString input;
        long long count;
    } cases[] = {{"sGeoFileOpen3Click", in, 3},
                 {"sGeoFileOpen1Click", in, 3},
                 {"sGeoFileOpenClick", in, 2},
                 {"bECEFFileOpen1Click", ecefIn, 1},
                 {"bECEFFileOpenClick", ecefIn, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        const TBatchMember& m = Member(c.handler);
        const TBatchResult r =
            ConvertBatchFile(m, c.input, out, ",", Parameters(m.conversion), precisions, 4);
        ASSERT_EQ(r.status, TBatchStatus::Converted);
        EXPECT_EQ(r.count, c.count);
        const QList<QByteArray> lines = Read(out).split('\n');
        // Splitting at LF leaves one empty piece after the final CR LF, hence count + 1.
        ASSERT_EQ(lines.size(), c.count + 1);
        EXPECT_TRUE(lines[0].endsWith('\r'));
        const QList<QByteArray> cells = lines[0].trimmed().split(',');
        // The first point's texts as the grid holds them, with 3 and 8 decimals, are converted by
        // the grid path to give the cells the batch must write.
        std::vector<TGridRow> grid{m.input == TBatchInput::Ecef
                                       ? TGridRow{"Q", "4100100.500", "1150200.250", "4700300.750"}
                                       : TGridRow{"%s%n", "48.50000000", "16.26000000", "10.000"}};
        std::vector<TGridRow> target;
        ConvertGrid(m.conversion, grid, Parameters(m.conversion).texts, precisions, target);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(QString::fromLatin1(cells.value(i)), target[0][i]) << i;
    }
    // TM -> geographic: the origin skipped, two values without height, three with.
    const QString planar = Write(dir, "p.txt", "0 0 5\n592345.678 5372345.123\nP 592345.678 5372345.123 7\n");
    const TBatchMember& tm = Member("sUTMFileOpenClick");
    const TBatchResult r = ConvertBatchFile(tm, planar, out, "\t", Parameters(tm.conversion), precisions, 3);
    EXPECT_EQ(r.count, 2);
    const QList<QByteArray> lines = Read(out).split('\n');
    EXPECT_EQ(lines[0].trimmed().split('\t').size(), 2);
    EXPECT_EQ(lines[1].trimmed().split('\t').size(), 4);
    // The TM members' result text is "Converted: " and the path, unlike the "Conversion complete."
    // form of the other members.
    EXPECT_EQ(BatchResultText(tm, r, out), "Converted: " + out);
}

// The same file converted directly and through the grid (the member's reader, then the page's
// conversion) gives each value within one unit of its last decimal: the batch rounds the parsed
// angles to the degree decimals, the grid reads the reader's texts. All eight members; the lines
// are of shapes that both paths take.
TEST(BatchConversion, DirectOutputIsWithinOneUnitOfTheGrids) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const QString geographic = Write(dir, "g.txt",
                                     "P1 48 30 15.4321 16 15 36.98765 312.25\n"
                                     "47 59.87654321 15 0.12345678 -20.5\n"
                                     "P3 48.123456789 14.987654321 0\n"
                                     "P4 -0 30.175 15 2.25 7\n");
    const QString planar = Write(dir, "p.txt",
                                 "P1 592345.6789 5372345.1234 7.5\n"
                                 "512000.25 5300100.75\n"
                                 "P3 498765.4321 5412345.6789\n");
    const QString ecef = Write(dir, "x.txt",
                               "Q 4100100.5 1150200.25 4700300.75\n"
                               "4210987.6543 1098765.4321 4687654.3219\n");
    const QString out = dir.filePath("out.txt");
    for (const TBatchMember& m : BatchMembers()) {
        // Fitted members need captions and have no grid conversion, so only conversion members are
        // compared.
        if (m.fitted != TFittedTransform::None) continue;
        SCOPED_TRACE(m.handler);
        TStringGridModel grid(4, 2);
        QString in;
        switch (m.input) {
        case TBatchInput::Geographic:
            in = geographic;
            ASSERT_EQ(LoadGeographicFile(in, grid, precisions), 1);
            break;
        case TBatchInput::Planar:
            in = planar;
            ASSERT_EQ(LoadPoint2File(in, grid, precisions), 1);
            break;
        case TBatchInput::Ecef:
            in = ecef;
            ASSERT_EQ(LoadPoint3File(in, grid, precisions), 1);
            break;
        }
        std::vector<TGridRow> source, target;
        // Row 0 of the grid is its header, so points start at row 1.
        for (int r = 1; r < grid.RowCount(); ++r)
            source.push_back({grid.Cells(0, r), grid.Cells(1, r), grid.Cells(2, r), grid.Cells(3, r)});
        ConvertGrid(m.conversion, source, Parameters(m.conversion).texts, precisions, target);
        const TBatchResult r = ConvertBatchFile(m, in, out, "\t", Parameters(m.conversion), precisions,
                                                static_cast<long long>(source.size()));
        ASSERT_EQ(r.count, static_cast<long long>(source.size()));
        const QList<QByteArray> lines = Read(out).split('\n');
        for (size_t i = 0; i < source.size(); ++i) {
            QStringList cells = QString::fromLatin1(lines[static_cast<int>(i)].trimmed()).split('\t');
            // The batch line has a name cell only when the point had a name.
            const bool named = !source[i][0].isEmpty();
            if (named) {
                EXPECT_EQ(cells.takeFirst(), target[i][0]);
            }
            ASSERT_GE(cells.size(), 2);
            for (int k = 0; k < cells.size(); ++k) {
                SCOPED_TRACE(QStringLiteral("line %1 value %2").arg(i).arg(k).toStdString());
                const QString& grid = target[i][static_cast<size_t>(k) + 1];
                // The decimals are counted after the '.': "12.345" has 6 - 2 - 1 = 3. Both texts
                // must have the same count.
                const qsizetype decimals = cells[k].size() - cells[k].indexOf('.') - 1;
                ASSERT_EQ(grid.size() - grid.indexOf('.') - 1, decimals) << grid.toStdString();
                // The tolerance is one unit of the last decimal with a small slack: 3 decimals
                // allow 0.001000001.
                EXPECT_LE(std::fabs(StrToFloat(cells[k]) - StrToFloat(grid)),
                          std::pow(10.0L, -decimals) * 1.000001L)
                    << cells[k].toStdString() << " against " << grid.toStdString();
            }
        }
    }
}

// Each conversion member writes, line for line, the digits of the page's single-point conversion of
// the same rounded point at every decimals setting the units window takes, 0 to 18 and beyond
// (TM -> geographic wrote other last digits from 14 degree decimals on: its direct numbers skipped
// the general-form read-back of the page). The points' texts hold few digits, so the page reads the
// numbers the batch rounds; points next to the poles included. Geographic -> TM refuses the points
// about 10° or more from the central meridian (15°) on the grid datum (next to a pole the datum
// shift moves the longitude by tens of degrees): the page fails and the batch writes no line.
TEST(BatchConversion, MembersWriteThePagesDigitsAtEveryDecimalsSetting) {
    QTemporaryDir dir;
    const QString geographic = Write(dir, "g.txt",
                                     "P1 36.1451923977156 33.0004751122689 12.5\n"
                                     "41.015137 28.97953 38.25\n"
                                     "P3 -33.8688 151.2093 0\n"
                                     "P4 89.99381471 13.9995094 194.823\n"
                                     "P5 -89.99 -75 1200\n"
                                     "P6 -89.99 20 1200\n"
                                     "P7 48.2082 16.3738 171.5\n");
    const QString planar = Write(dir, "p.txt",
                                 "P1 500000 4000000\n"
                                 "592345.678 5372345.123 7\n"
                                 "P3 410000.5 -3750000.25 -20\n"
                                 "P4 500100 9985000\n");
    const QString ecef = Write(dir, "x.txt",
                               "Q 4100100.5 1150200.25 4700300.75\n"
                               "-2694045.5 -4293642.25 3857878.125\n"
                               "R 500.25 300.5 6356100\n"
                               "-250 -120 -6355800\n");
    const QString out = dir.filePath("out.txt");
    // For each d from 0 to 18, (d,d), (d,3) and (8,d) are tried, then (20,20) and (-1,-1): 59
    // settings in all.
    std::vector<std::pair<int, int>> settings; // degree, distance decimals
    for (int d = 0; d <= 18; ++d)
        settings.insert(settings.end(), {{d, d}, {d, 3}, {8, d}});
    settings.insert(settings.end(), {{20, 20}, {-1, -1}});
    for (const TBatchMember& m : BatchMembers()) {
        if (m.fitted != TFittedTransform::None) continue;
        SCOPED_TRACE(m.handler);
        const QString& in = m.input == TBatchInput::Geographic ? geographic
                            : m.input == TBatchInput::Planar   ? planar
                                                               : ecef;
        std::vector<TBatchPoint> points;
        // Every line in these files is expected to parse; the optional is dereferenced as it is.
        ReadBatchLines(in, [&](std::string& line) { points.push_back(*ParseBatchLine(m.input, line)); });
        for (const auto& [deg, dist] : settings) {
            SCOPED_TRACE(QStringLiteral("decimals %1 %2").arg(deg).arg(dist).toStdString());
            TestPrecisions precisions;
            precisions.deg = std::to_string(deg);
            precisions.dist = std::to_string(dist);
            const TBatchResult r = ConvertBatchFile(m, in, out, " ", Parameters(m.conversion), precisions,
                                                    static_cast<long long>(points.size()));
            ASSERT_EQ(r.status, TBatchStatus::Converted);
            std::string expected;
            for (const TBatchPoint& p : points) {
                // The page sees inputs rounded as the batch rounds them: angles to the degree
                // decimals, planar and ECEF values to the distance decimals, and the third value
                // always to the distance decimals.
                const int inputDecimals = m.input == TBatchInput::Geographic ? deg : dist;
                const std::array<QString, 3> fields{
                    QString::fromStdString(FloatToStrFixed(p.v[0], inputDecimals)),
                    QString::fromStdString(FloatToStrFixed(p.v[1], inputDecimals)),
                    QString::fromStdString(FloatToStrFixed(p.v[2], dist))};
                std::array<QString, 3> page;
                if (!ConvertFields(m.conversion, fields, Parameters(m.conversion).texts, precisions, page)) {
                    // Only Geographic to TM may refuse a point, and a refused point adds no
                    // expected line.
                    EXPECT_EQ(m.conversion, TPageConversion::GeographicToTm) << p.name;
                    continue;
                }
                std::string line = p.name;
                for (int i = 0; i < ResultCount(m.conversion); ++i)
                    line += (line.empty() ? "" : " ") + page[static_cast<size_t>(i)].toStdString();
                // TM members with a height write the input height, at the distance decimals, after
                // the results.
                if (m.Tm() && p.hasHeight) line += ' ' + FloatToStrFixed(p.v[2], dist);
                expected += line + "\r\n";
            }
            EXPECT_EQ(Read(out).toStdString(), expected);
        }
    }
}

// Grid points the inverse projection refuses (next to the pole off the central meridian, past the
// pole, far outside the zone) were written with latitudes and longitudes wrong by tens of degrees:
// the batch writes no line for them and counts them in its summary, the grid leaves their rows
// empty and the single point fails.
TEST(BatchConversion, GridPointsTheProjectionRefusesAreCountedAndNeverWritten) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    // P1 and the last, unnamed point convert. P2, the unnamed point at 10010000 and P4 at 2500000
    // east are refused, giving counts of 2 and 3.
    const QString in = Write(dir, "p.txt",
                             "P1 592345.678 5372345.123 7\n"
                             "P2 139843.639 9995031.016 5\n"
                             "500000 10010000\n"
                             "P4 2500000 4000000 1\n"
                             "512000.25 5300100.75\n");
    const QString out = dir.filePath("out.txt");
    const TBatchMember& tm = Member("sUTMFileOpenClick");
    const TBatchParameters parameters = Parameters(tm.conversion);
    const TBatchResult r = ConvertBatchFile(tm, in, out, "\t", parameters, precisions, 5);
    EXPECT_EQ(r.status, TBatchStatus::Converted);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.failed, 3);
    const QList<QByteArray> lines = Read(out).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("P1\t"));
    // The second written line is the unnamed point, so the refused named points left no line
    // between.
    EXPECT_FALSE(lines[1].startsWith("P"));
    EXPECT_EQ(BatchResultText(tm, r, out),
              "Converted: " + out + "\nPoints that could not be converted skipped: 3");

    const std::vector<TGridRow> rows{{"P1", "592345.678", "5372345.123", "7"},
                                     {"P2", "139843.639", "9995031.016", "5"},
                                     {"P3", "500000", "10010000", ""},
                                     {"P4", "2500000", "4000000", "1"}};
    std::vector<TGridRow> target;
    ASSERT_TRUE(ConvertGrid(tm.conversion, rows, parameters.texts, precisions, target));
    ASSERT_EQ(target.size(), rows.size());
    EXPECT_EQ(target[0][0], "P1");
    for (size_t i = 1; i < rows.size(); ++i) {
        // A refused point leaves its grid row fully empty, while P1's row keeps its name.
        EXPECT_EQ(target[i], TGridRow{}) << i;
        // The fields start as "kept"; only the false result is checked here, and the emptying is
        // checked through FailureEmptiesTarget further down.
        std::array<QString, 3> fields{"kept", "kept", "kept"};
        EXPECT_FALSE(
            ConvertFields(tm.conversion, {rows[i][1], rows[i][2], ""}, parameters.texts, precisions, fields));
    }
}

// Geographic → TM took λ − λ₀ as it stands: on UTM zone 60 (central meridian 177°) a point at 179.5° W
// was written 1,500,000 km east ("-1517888196.753"); and it converted every point, though 15° from the
// central meridian the series is off by metres and 60° off by kilometres. The points across 180° are
// those of cct +proj=utm +zone=60; the ones the projection refuses get no line and are counted, a
// grid row stays empty, the single point fails and empties its fields.
TEST(BatchConversion, GeographicToTmAcrossTheAntimeridianAndPastTheSeriesReach) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const QString in = Write(dir, "g.txt",
                             "F1 -17.5 -179.5 12\n"
                             "X1 -17.5 160 5\n"
                             "F2 -17.5 180.5 12\n"
                             "X2 60 -120 0\n"
                             "X3 -89.99 -4 0\n");
    const QString out = dir.filePath("out.txt");
    const TBatchMember& tm = Member("sGeoFileOpenClick");
    TBatchParameters parameters;
    // The same datum on both sides and central meridian 177 (zone 60). F1 at -179.5 and F2 at
    // 180.5 are the same longitude, 3.5 degrees east of the meridian across 180. X1 is 17 degrees
    // off, X2 is 63 degrees off, and X3 is next to the pole.
    parameters.texts.datum = DatumText(kWgs84, kWgs84);
    parameters.texts.ellipsoid = "6378137 0.0033528106647474 6378137 0.0033528106647474";
    parameters.texts.tm = "177 0 0.9996 500000 0";
    const TBatchResult r = ConvertBatchFile(tm, in, out, " ", parameters, precisions, 5);
    EXPECT_EQ(r.status, TBatchStatus::Converted);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.failed, 3);
    EXPECT_EQ(BatchResultText(tm, r, out),
              "Converted: " + out + "\nPoints that could not be converted skipped: 3");
    // trimmed drops the final CR LF, so the split gives exactly the two written lines.
    const QList<QByteArray> lines = Read(out).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(' ');
        ASSERT_EQ(fields.size(), 4) << lines[i].toStdString();
        EXPECT_EQ(fields[0], i == 0 ? "F1" : "F2");
        // The series 3.5° from the meridian and the datum step's 8 decimals: within 3 mm.
        EXPECT_NEAR(fields[1].toDouble(), 871740.029, 0.003) << lines[i].toStdString();
        EXPECT_NEAR(fields[2].toDouble(), -1938286.196, 0.003) << lines[i].toStdString();
        // The input height 12 is copied with the 3 distance decimals.
        EXPECT_EQ(fields[3], "12.000");
    }

    const std::vector<TGridRow> rows{{"F1", "-17.5", "-179.5", "12"},
                                     {"X1", "-17.5", "160", "5"},
                                     {"F2", "-17.5", "180.5", "12"},
                                     {"X2", "60", "-120", ""},
                                     {"X3", "-89.99", "-4", ""}};
    std::vector<TGridRow> target;
    ASSERT_TRUE(ConvertGrid(tm.conversion, rows, parameters.texts, precisions, target));
    ASSERT_EQ(target.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0].toStdString());
        std::array<QString, 3> fields{"kept", "kept", "kept"};
        const bool converts = rows[i][0].startsWith('F');
        EXPECT_EQ(
            ConvertFields(tm.conversion, {rows[i][1], rows[i][2], ""}, parameters.texts, precisions, fields),
            converts);
        // A converted point gives the batch's coordinates in its grid row and in the single
        // point's fields alike.
        if (converts) {
            EXPECT_EQ(target[i][0], rows[i][0]);
            EXPECT_NEAR(target[i][1].toDouble(), 871740.029, 0.003);
            EXPECT_NEAR(fields[1].toDouble(), -1938286.196, 0.003);
            continue;
        }
        EXPECT_EQ(target[i], TGridRow{});
        EXPECT_TRUE(FailureEmptiesTarget(tm.conversion, {rows[i][1], rows[i][2], ""}));
    }
}

// Choosers reset by a datum edit, or parameters that cannot convert a point: no output file and a
// text that says why, for every conversion member.
TEST(BatchConversion, MissingOrUnusableParametersWriteNothingAndSayWhy) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const QString geographic = Write(dir, "g.txt", "P 48.5 16.26 10\n");
    const QString planar = Write(dir, "p.txt", "P 592345.678 5372345.123 7\n");
    const QString ecef = Write(dir, "x.txt", "Q 4100100.5 1150200.25 4700300.75\n");
    DatumDefinition flat = kA;
    // 0.5 as the inverse flattening makes f = 2 and the datum unusable.
    flat.inverseFlattening = "0.5"; // f = 2
    DatumDefinition noAxis = kB;
    noAxis.a = "";
    TTmParameters noScale = kConversionTm;
    noScale.SF = "0";
    TTmParameters noFalseEasting = kConversionTm;
    noFalseEasting.FE = "";
    const auto build = [](const DatumDefinition& a, const DatumDefinition& b, const QString& first,
                          const QString& second) {
        TBatchParameters p;
        p.texts.datum = BuildDatumParamString(a, b, first, second);
        p.texts.ellipsoid = BuildEllipsoidParamString(a, b, first, second);
        p.texts.tm = BuildTmParamString(kConversionTm);
        return p;
    };
    // A chooser showing this text has no datum chosen, which every member reports as NoDatum
    // before reading the file.
    const QString reset = kChooserResetText;
    const struct {
        const char* what;
        DatumDefinition a, b;
        QString first, second;
        TBatchStatus status;
        const char* text; // for the datum-page member
    } cases[] = {
        {"choosers reset", kA, kB, reset, reset, TBatchStatus::NoDatum,
         "No datum selected for \"Datum Trans\": click its datum names to choose the datums."},
        {"one chooser reset", kA, kB, kA.name, reset, TBatchStatus::NoDatum, nullptr},
        {"flattening above 1", flat, kB, kA.name, kA.name, TBatchStatus::UnusableDatum,
         "Cannot convert: the datum parameters are not usable."},
        {"semi-major axis empty", kA, noAxis, kB.name, kB.name, TBatchStatus::UnusableDatum, nullptr},
    };
    for (const auto& c : cases) {
        for (const TBatchMember& m : BatchMembers()) {
            if (m.fitted != TFittedTransform::None) continue;
            SCOPED_TRACE(std::string(c.what) + " " + m.handler);
            const QString in = m.input == TBatchInput::Geographic ? geographic
                               : m.input == TBatchInput::Planar   ? planar
                                                                  : ecef;
            const QString out = dir.filePath("o.txt");
            const TBatchResult r =
                ConvertBatchFile(m, in, out, "\t", build(c.a, c.b, c.first, c.second), precisions, 1);
            EXPECT_EQ(r.status, c.status);
            // The parameters are refused before the output is opened, so no file is left behind
            // for any member.
            EXPECT_FALSE(QFile::exists(out));
            // The text is checked on the datum-page member only, and only for cases that give one.
            if (c.text && m.conversion == TPageConversion::DatumForward)
                EXPECT_EQ(BatchResultText(m, r, out), QString::fromUtf8(c.text));
        }
    }
    // The TM members also need usable TM parameters.
    for (const TTmParameters& tm : {noScale, noFalseEasting}) {
        // Only the two TM members read the TM texts; a scale factor of 0 and an empty false
        // easting must both be refused.
        for (const char* handler : {"sGeoFileOpenClick", "sUTMFileOpenClick"}) {
            SCOPED_TRACE(handler);
            const TBatchMember& m = Member(handler);
            TBatchParameters p = Parameters(m.conversion);
            p.texts.tm = BuildTmParamString(tm);
            const QString out = dir.filePath("o.txt");
            const TBatchResult r = ConvertBatchFile(m, m.input == TBatchInput::Planar ? planar : geographic,
                                                    out, "\t", p, precisions, 1);
            EXPECT_EQ(r.status, TBatchStatus::UnusableTm);
            EXPECT_EQ(BatchResultText(m, r, out), "Cannot convert: the TM parameters are not usable.");
            EXPECT_FALSE(QFile::exists(out));
        }
    }
    // Usable texts still convert.
    const TBatchMember& m = Member("sGeoFileOpen1Click");
    EXPECT_EQ(
        ConvertBatchFile(m, geographic, dir.filePath("o.txt"), "\t", Parameters(m.conversion), precisions, 1)
            .count,
        1);
}

// A TM line at the origin writes nothing, its name included: the next point's line is the line
// that the file without the origin line gives.
TEST(BatchConversion, SkippedOriginLinesLeaveNoName) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const struct {
        const char* handler;
        const char* origin;
        const char* points;
    } cases[] = {
        {"sGeoFileOpenClick", "ZERO1 0 0 0\n", "P0000003 48.5 16.26 10\nP4 48 30 16 15 36 12\n"},
        {"sUTMFileOpenClick", "ZERO1 0 0 0\nZERO2 0 0\n", "P0000003 592345.678 5372345.123 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        const TBatchMember& m = Member(c.handler);
        // Origin lines are placed before and after the points.
        const QString with = Write(dir, "with.txt", QByteArray(c.origin) + c.points + c.origin);
        const QString without = Write(dir, "without.txt", c.points);
        ASSERT_GT(
            ConvertBatchFile(m, without, dir.filePath("a.txt"), "\t", Parameters(m.conversion), precisions, 2)
                .count,
            0);
        // Only the written bytes are compared here; the counted 5 lines go beyond the points and
        // are not checked.
        ConvertBatchFile(m, with, dir.filePath("b.txt"), "\t", Parameters(m.conversion), precisions, 5);
        EXPECT_EQ(Read(dir.filePath("b.txt")), Read(dir.filePath("a.txt")));
        EXPECT_TRUE(Read(dir.filePath("b.txt")).startsWith("P0000003\t"));
    }
}

// A line longer than a read is one unreadable line, not points made of its parts; the result text
// counts it. An input that ends before its counted lines says so.
TEST(BatchConversion, LongLinesAndShortInputsAreToldInTheResult) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    std::string sixty = "LONG";
    for (int i = 0; i < 60; ++i)
        sixty += " 4100100.123"; // 724 characters
    const QString points =
        Write(dir, "p.txt", "Q 4100100.5 1150200.25 4700300.75\nR 4100101.5 1150201.25 4700301.75\n");
    const QString in = Write(dir, "in.txt",
                             QByteArray::fromStdString("Q 4100100.5 1150200.25 4700300.75\n" + sixty +
                                                       "\nR 4100101.5 1150201.25 4700301.75\n" + sixty));
    const QString out = dir.filePath("o.txt");
    for (const char* handler : {"bECEFFileOpen1Click", "sUTMFileOpen1Click"}) {
        SCOPED_TRACE(handler);
        const TBatchMember& m = Member(handler);
        TBatchParameters p = Parameters(m.conversion);
        // The six captions are the affine fit the fitted member uses, and both members get the
        // same parameters.
        p.captions = {"1", "1", "0", "2", "0", "1"};
        ASSERT_EQ(CountBatchLines(in), 4);
        // The expected output is the file of the two points alone.
        ConvertBatchFile(m, points, dir.filePath("expected.txt"), "\t", p, precisions, 2);
        const TBatchResult r = ConvertBatchFile(m, in, out, "\t", p, precisions, 4);
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(Read(out), Read(dir.filePath("expected.txt")));
        EXPECT_EQ(BatchResultText(m, r, "o"),
                  "Conversion complete.\n2 points converted.\nOutput: o\nLines longer than 499 characters "
                  "skipped: 2");
    }
    // Counted 5 lines, read 2: a file cut short while it was converted.
    const TBatchMember& tm = Member("sUTMFileOpenClick");
    const QString planar = Write(dir, "t.txt", "P 592345.678 5372345.123 7\nP2 592346.678 5372346.123 7\n");
    const TBatchResult r = ConvertBatchFile(tm, planar, out, "\t", Parameters(tm.conversion), precisions, 5);
    EXPECT_EQ(r.count, 2);
    // 5 lines were counted but only 2 read, so the result text says the input ended early.
    EXPECT_EQ(BatchResultText(tm, r, "o"), "Converted: o\nThe input ended after 2 of 5 lines.");
    const TBatchResult whole =
        ConvertBatchFile(tm, planar, out, "\t", Parameters(tm.conversion), precisions, 2);
    // With the right count, the text has no such note.
    EXPECT_EQ(BatchResultText(tm, whole, "o"), "Converted: o");
}

// A line with a number that is not finite (nan, inf, beyond a double, or an angle whose parts
// overflow) is skipped and counted by every member: the output and the preview are those of the file
// without it, and the result text tells the count.
TEST(BatchConversion, LinesWithNumbersThatAreNotFiniteAreSkippedAndCounted) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const struct {
        TBatchInput input;
        const char* good;
        const char* bad;
        int badLines;
    } files[] = {
        {TBatchInput::Geographic, "P1 48.5 16.26 10\n48 30 16 15 36 12\n",
         "P2 48.5 16.26 nan\nP3 inf 16.26 10\n48 30 1e400 16 15 36 12\n-nan 16.26 5\nP5 48 30 15 16 15 -INF "
         "1\n"
         "P6 1.79e308 1e308 0 16 0 0 1\n",
         6},
        {TBatchInput::Planar, "P1 592345.678 5372345.123 7\n512000.25 5300100.75\n",
         "P2 592345.678 5372345.123 nan\nP3 inf 5372345.123\n1e400 5372345.123\n592345.678 -inf 3\n", 4},
        {TBatchInput::Ecef, "Q 4100100.5 1150200.25 4700300.75\n4100101.5 1150201.25 4700301.75\n",
         "R 4100100.5 nan 4700300.75\nS 1e400 1150200.25 4700300.75\n4100100.5 1150200.25 inf\n", 3},
    };
    for (const TBatchMember& m : BatchMembers()) {
        SCOPED_TRACE(m.handler);
        const auto& f = *std::find_if(std::begin(files), std::end(files),
                                      [&](const auto& file) { return file.input == m.input; });
        const QString good = Write(dir, "good.txt", f.good);
        // The bad lines before, between and after the good ones.
        const QByteArray goodLines(f.good);
        // The split point is just after the first good line, so the bad lines go before, between
        // and after the good ones.
        const qsizetype split = goodLines.indexOf('\n') + 1;
        const QString mixed =
            Write(dir, "mixed.txt", f.bad + goodLines.left(split) + f.bad + goodLines.mid(split) + f.bad);
        TBatchParameters p = Parameters(m.conversion);
        // No captions for conversion members, six for the affine pair, and four for the remaining
        // fitted pair.
        p.captions =
            m.fitted == TFittedTransform::None ? QStringList{}
            : m.fitted == TFittedTransform::AffineForward || m.fitted == TFittedTransform::AffineReverse
                ? QStringList{"100", "1.2", "0.3", "-50", "-0.2", "0.9"}
                : QStringList{"10", "20", "30", "2"};
        const TBatchResult expected =
            ConvertBatchFile(m, good, dir.filePath("expected.txt"), "\t", p, precisions, 2);
        ASSERT_EQ(expected.count, 2);
        // Two good lines and three copies of the bad lines: 2 + 18 = 20 for the geographic file.
        const long long lines = 2 + 3 * f.badLines;
        const TBatchResult r =
            ConvertBatchFile(m, mixed, dir.filePath("out.txt"), "\t", p, precisions, lines);
        EXPECT_EQ(r.status, TBatchStatus::Converted);
        EXPECT_EQ(r.count, 2);
        EXPECT_EQ(r.nonFinite, 3 * f.badLines);
        EXPECT_EQ(r.lines, lines);
        const QByteArray written = Read(dir.filePath("out.txt"));
        EXPECT_EQ(written, Read(dir.filePath("expected.txt")));
        // No NaN or infinity text reaches the output, in either case.
        EXPECT_FALSE(written.contains("NAN") || written.contains("INF"));
        EXPECT_TRUE(BatchResultText(m, r, "o").endsWith(
            QStringLiteral("\nLines with numbers that are not finite skipped: %1").arg(3 * f.badLines)));
        EXPECT_EQ(PreviewBatchFile(m, mixed, precisions), PreviewBatchFile(m, good, precisions));
    }
    // Finite numbers that a fitted transformation takes beyond the range of its arithmetic.
    TBatchParameters huge;
    // The second caption multiplies the easting, so 1e4900 × 1e300 is beyond the arithmetic's
    // range although both inputs are finite.
    huge.captions = {"0", "1e4900", "0", "0", "0", "1"};
    const QString in = Write(dir, "huge.txt", "P 1e300 1 2\n");
    const TBatchResult r =
        ConvertBatchFile(Member("sUTMFileOpen1Click"), in, dir.filePath("h.txt"), "\t", huge, precisions, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.nonFinite, 1);
    // The output file is created but gets no line.
    EXPECT_EQ(Read(dir.filePath("h.txt")), "");
}

// A write that fails after some bytes is reported, and an earlier file of that name survives: in
// the middle of the output, and in its last buffered part (which QSaveFile's commit alone misses).
TEST(BatchConversion, AFailedWriteIsReportedAndKeepsTheEarlierFile) {
    TestPrecisions precisions;
    const struct {
        int lines;
        rlim_t limit; // bytes
    } cases[] = {{20000, 100000}, {300, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        QTemporaryDir dir;
        QByteArray lines;
        for (int i = 0; i < c.lines; ++i)
            lines += "P 4100100.5 1150200.25 4700300.75\n";
        const QString in = Write(dir, "in.txt", lines);
        const QString out = Write(dir, "out.txt", "earlier");
        const TBatchMember& m = Member("bECEFFileOpen1Click");
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the
        // process. The old limit and signal handler are restored before any check runs.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const TBatchResult r =
            ConvertBatchFile(m, in, out, "\t", Parameters(m.conversion), precisions, c.lines);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(r.status, TBatchStatus::CannotWriteOutput);
        EXPECT_EQ(BatchResultText(m, r, out), // the system's reason, in the system's language
                  "Cannot write output file: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(Read(out), "earlier");
        // Only in.txt and the untouched out.txt remain, so no temporary file is left.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
}

TEST(BatchConversion, AnOutputThatCannotBeCreatedGivesTheSystemsReason) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    const QString in = Write(dir, "in.txt", "P 4100100.5 1150200.25 4700300.75\n");
    const TBatchMember& m = Member("bECEFFileOpen1Click");
    const TBatchResult r = ConvertBatchFile(m, in, dir.filePath("no/such/folder/out.txt"), "\t",
                                            Parameters(m.conversion), precisions, 1);
    EXPECT_EQ(r.status, TBatchStatus::CannotCreateOutput);
    // The expected reason is the English text of a missing folder.
    EXPECT_EQ(BatchResultText(m, r, {}), "Cannot create output file: No such file or directory");
}

// Into an open device (the benchmarks' /dev/null): the bytes the file gets, the same checks
// before anything is written, and a failed write reported.
TEST(BatchConversion, ADeviceGetsTheFilesBytes) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    // The empty line and "bad" give no point; the planar file's "0 0 1" is the origin the TM
    // member skips.
    const QString geographic =
        Write(dir, "g.txt", "P1 48.5 16.26 10\n\n48.25 16.5 3.5\nbad\nP3 47.1 15.9 120\n");
    const QString planar =
        Write(dir, "p.txt", "P1 592345.678 5372345.123 7\n0 0 1\nP2 601000 5400000 12.5\n");
    const QString ecef =
        Write(dir, "x.txt", "Q 4100100.5 1150200.25 4700300.75\nR 4100000 1150000 4700000\n");
    for (const TBatchMember& m : BatchMembers()) {
        if (m.fitted != TFittedTransform::None) continue;
        SCOPED_TRACE(m.handler);
        const QString in = m.input == TBatchInput::Geographic ? geographic
                           : m.input == TBatchInput::Planar   ? planar
                                                              : ecef;
        const QString out = dir.filePath("o.txt");
        const TBatchResult file = ConvertBatchFile(m, in, out, "\t", Parameters(m.conversion), precisions, 5);
        ASSERT_EQ(file.status, TBatchStatus::Converted);
        ASSERT_GE(file.count, 2);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const TBatchResult device =
            ConvertBatchToDevice(m, in, buffer, "\t", Parameters(m.conversion), precisions, 5);
        EXPECT_EQ(device.status, TBatchStatus::Converted);
        EXPECT_EQ(device.count, file.count);
        EXPECT_EQ(device.lines, file.lines);
        // The buffer gets byte for byte what the file got, line ends included.
        EXPECT_EQ(buffer.data(), Read(out));
    }
    const TBatchMember& m = Member("sGeoFileOpen1Click");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Default parameters carry no datum texts, so the conversion stops as NoDatum. A missing input
    // stops it as CannotOpenInput.
    EXPECT_EQ(ConvertBatchToDevice(m, geographic, buffer, "\t", TBatchParameters{}, precisions, 5).status,
              TBatchStatus::NoDatum);
    EXPECT_EQ(ConvertBatchToDevice(m, dir.filePath("none.txt"), buffer, "\t", Parameters(m.conversion),
                                   precisions, 5)
                  .status,
              TBatchStatus::CannotOpenInput);
    // Neither refusal wrote any byte into the device.
    EXPECT_TRUE(buffer.data().isEmpty());
    // A buffer open only for reading takes no write, which is reported as CannotWriteOutput.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_EQ(
        ConvertBatchToDevice(m, geographic, readOnly, "\t", Parameters(m.conversion), precisions, 5).status,
        TBatchStatus::CannotWriteOutput);
}

// An output chosen on a named pipe was replaced by a regular file and the pipe's reader got nothing:
// the reader gets the lines the file gets, and the pipe stays.
TEST(BatchConversion, ANamedPipeAsTheOutputGetsTheLines) {
    TestPrecisions precisions;
    QTemporaryDir dir;
    QByteArray lines;
    // The 3000 lines are more than a pipe buffer holds, so the write must go on while the reader
    // drains the pipe.
    for (int i = 0; i < 3000; ++i) // more than a pipe holds
        lines += "P" + QByteArray::number(i) + " 48.5 16.26 10\n";
    const QString in = Write(dir, "in.txt", lines);
    const TBatchMember& m = Member("sGeoFileOpen1Click");
    const QString file = dir.filePath("file.txt");
    // The same conversion into a regular file gives the bytes the pipe's reader must receive.
    ASSERT_EQ(ConvertBatchFile(m, in, file, "\t", Parameters(m.conversion), precisions, 3000).count, 3000);
    const QString pipe = dir.filePath("pipe");
    // The reader is set up on the pipe path before the conversion opens it for writing.
    TFifoReader reader(pipe);
    ASSERT_TRUE(reader.Ok());
    const TBatchResult r = ConvertBatchFile(m, in, pipe, "\t", Parameters(m.conversion), precisions, 3000);
    EXPECT_EQ(r.status, TBatchStatus::Converted);
    EXPECT_EQ(r.count, 3000);
    const QByteArray got = QByteArray::fromStdString(reader.Finish());
    const QByteArray expected = Read(file);
    ASSERT_EQ(got.size(), expected.size());
    // `at` stops at the first differing byte, and the message shows 40 bytes on each side of it.
    qsizetype at = 0;
    while (at < got.size() && got[at] == expected[at])
        ++at;
    EXPECT_EQ(at, got.size()) << "first difference: " << got.mid(at - 40, 80).toStdString() << " | "
                              << expected.mid(at - 40, 80).toStdString();
    // The path is still a FIFO after the conversion.
    EXPECT_TRUE(IsFifo(pipe));
}

TEST(BatchConversion, FittedMembersForwardThenReverseAndCheckTheirParameters) {
    TestPrecisions precisions;
    // With distance precision 6, the round trip is compared at 6 decimals.
    precisions.dist = "6";
    QTemporaryDir dir;
    const QString in = Write(dir, "in.txt", "P 1000.5 2000.25 7.125\n0 0\n1 0\n");
    const QString mid = dir.filePath("mid.txt");
    const QString back = dir.filePath("back.txt");
    const struct {
        const char* forward;
        const char* reverse;
        QStringList captions;
    } fits[] = {{"sUTMFileOpen1Click", "sUTMFileOpen2Click", {"100", "1.2", "0.3", "-50", "-0.2", "0.9"}},
                {"sUTMFileOpen3Click", "sUTMFileOpen4Click", {"10", "20", "90", "2"}}};
    for (const auto& f : fits) {
        SCOPED_TRACE(f.forward);
        TBatchParameters p;
        p.captions = f.captions;
        ASSERT_EQ(ConvertBatchFile(Member(f.forward), in, mid, " ", p, precisions, 3).count, 3);
        ASSERT_EQ(ConvertBatchFile(Member(f.reverse), mid, back, " ", p, precisions, 3).count, 3);
        const QList<QByteArray> lines = Read(back).split('\n');
        EXPECT_EQ(lines[0].trimmed(), "P 1000.500000 2000.250000 7.125000");
        EXPECT_EQ(lines[1].trimmed(), "0.000000 0.000000");
    }
    // Similarity at 90 degrees, scale 2: (1, 0) -> (aa0, aa1 - 2).
    EXPECT_EQ(Read(mid).split('\n')[2].trimmed(), "10.000000 18.000000");

    const struct {
        const char* handler;
        QStringList captions;
    } unusable[] = {{"sUTMFileOpen1Click", {}},
                    {"sUTMFileOpen1Click", {"1", "2", "3", "4", "5", "x"}},
                    {"sUTMFileOpen2Click", {"0", "1", "2", "0", "2", "4"}},
                    {"sUTMFileOpen4Click", {"0", "0", "30", "0"}},
                    {"sUTMFileOpen3Click", {"0", "0", "nan", "1"}}};
    for (const auto& u : unusable) {
        TBatchParameters p;
        p.captions = u.captions;
        const QString out = dir.filePath("never.txt");
        const TBatchResult r = ConvertBatchFile(Member(u.handler), in, out, " ", p, precisions, 3);
        EXPECT_EQ(r.status, TBatchStatus::NoParameters) << u.captions.join(' ').toStdString();
        // Unusable captions are refused before the output is opened.
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(BatchResultText(Member(u.handler), r, out),
                  "Please first calculate the transformation parameters.");
    }
}

// The four fitted members against numpy on grid-sized coordinates: affine forward as a matrix
// product, both reverses through numpy's linear solver, the similarity from its rotation matrix
// (90 degrees with scale 2 among them). Tolerance: half a unit of the 4 printed decimals + 1e-9 m.
// Names and heights are copied; a line without height writes two values.
TEST(BatchConversion, FittedMembersAgreeWithNumpy) {
    VARNEL_REQUIRE_TOOL("numpy");
    TestPrecisions precisions;
    precisions.dist = "4";
    QTemporaryDir dir;
    const QString in = Write(dir, "in.txt",
                             "P1 452310.125 4512000.5 12.5\n"
                             "P2 -1250.75 380.25\n"
                             "0 0 3\n"
                             "987654.321 4123456.789\n"
                             "P5 1 0 -7.25\n");
    const QString out = dir.filePath("out.txt");
    const struct {
        const char* handler;
        const char* model; // the numpy expression of (E', N') from p = (E, N) and the captions c
        QStringList captions;
    } cases[] = {
        {"sUTMFileOpen1Click",
         "np.array([[c[1], c[2]], [c[4], c[5]]]) @ p + [c[0], c[3]]",
         {"1250.75", "0.99981", "0.0123", "-3540.125", "-0.0131", "1.00024"}},
        {"sUTMFileOpen2Click",
         "np.linalg.solve(np.array([[c[1], c[2]], [c[4], c[5]]]), p - [c[0], c[3]])",
         {"1250.75", "0.99981", "0.0123", "-3540.125", "-0.0131", "1.00024"}},
        {"sUTMFileOpen3Click", "S(c) @ p + [c[0], c[1]]", {"-320.5", "812.25", "0.7351", "1.000035"}},
        {"sUTMFileOpen4Click",
         "np.linalg.solve(S(c), p - [c[0], c[1]])",
         {"-320.5", "812.25", "0.7351", "1.000035"}},
        {"sUTMFileOpen3Click", "S(c) @ p + [c[0], c[1]]", {"10", "20", "90", "2"}},
        {"sUTMFileOpen4Click", "np.linalg.solve(S(c), p - [c[0], c[1]])", {"10", "20", "90", "2"}},
    };
    // The same coordinates as the input lines, without names or heights, fed to the script one
    // point per line.
    const std::vector<std::array<double, 2>> points{
        {452310.125, 4512000.5}, {-1250.75, 380.25}, {0, 0}, {987654.321, 4123456.789}, {1, 0}};
    std::string input;
    for (const auto& pt : points)
        input += FloatToStr(pt[0]) + " " + FloatToStr(pt[1]) + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " " + c.captions.join(' ').toStdString());
        TBatchParameters parameters;
        parameters.captions = c.captions;
        const TBatchResult r = ConvertBatchFile(Member(c.handler), in, out, " ", parameters, precisions, 5);
        ASSERT_EQ(r.status, TBatchStatus::Converted);
        ASSERT_EQ(r.count, 5);
        // c holds the captions from the command line. S(c) is the scaled rotation of the
        // similarity. Each input line becomes a point p, and the case's expression is printed with
        // repr to keep every digit.
        const std::string script =
            "import sys, numpy as np\n"
            "c = [float(t) for t in sys.argv[1:]]\n"
            "def S(c):\n"
            "    t = np.deg2rad(c[2]); s = c[3]\n"
            "    return s * np.array([[np.cos(t), np.sin(t)], [-np.sin(t), np.cos(t)]])\n"
            "for line in sys.stdin:\n"
            "    p = np.array([float(t) for t in line.split()])\n"
            "    print(' '.join(repr(float(v)) for v in " +
            std::string(c.model) + "))\n";
        // The captions follow the script, so sys.argv[1:] are exactly the captions.
        std::vector<std::string> args{"-c", script};
        for (const QString& caption : c.captions)
            args.push_back(caption.toStdString());
        const auto reference = RunTool("/usr/bin/python3", args, input);
        ASSERT_TRUE(reference) << "numpy failed";
        // Two values per row of the tool's output, one row per point.
        const std::vector<std::vector<double>> expected = ReadRows(*reference, 2);
        ASSERT_EQ(expected.size(), points.size());
        const QList<QByteArray> lines = Read(out).split('\n');
        // Five written lines plus the empty piece after the last CR LF.
        ASSERT_EQ(lines.size(), 6);
        // "*" stands for a computed coordinate. The other parts must match exactly: names, and
        // heights copied with 4 decimals; a line without height has only two coordinates.
        const char* copied[] = {"P1 * * 12.5000", "P2 * *", "* * 3.0000", "* *", "P5 * * -7.2500"};
        for (size_t i = 0; i < points.size(); ++i) {
            const QList<QByteArray> cells = lines[static_cast<int>(i)].trimmed().split(' ');
            const QList<QByteArray> form = QByteArray(copied[i]).split(' ');
            ASSERT_EQ(cells.size(), form.size()) << i;
            // On a line with a name, the coordinates start at the second cell.
            const int first = form[0] == "*" ? 0 : 1;
            for (int k = 0; k < form.size(); ++k) {
                if (form[k] != "*") {
                    EXPECT_EQ(cells[k], form[k]) << i;
                }
            }
            // Half a unit of the 4 printed decimals, 0.00005, plus 1e-9 for the reference's own
            // rounding.
            EXPECT_NEAR(StrToFloat(cells[first].toStdString()), expected[i][0], 0.5e-4 + 1e-9) << i;
            EXPECT_NEAR(StrToFloat(cells[first + 1].toStdString()), expected[i][1], 0.5e-4 + 1e-9) << i;
        }
    }
}
