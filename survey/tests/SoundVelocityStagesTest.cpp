// The sound velocity stages on line lists, checked against an independent Python recomputation and
// the edge cases; the scan formats against the C library's sscanf; auto-detection; Max Depth; the
// memo files.
#include "survey/SoundVelocityStages.h"

#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/ScanFormat.h"
#include "platform/testing/ReferenceTool.h"
#include "survey/SurveyFiles.h"
#include "survey/SvpProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <random>
#include <sstream>

using namespace varnel;

namespace {

// Splits text at each '\n' with getline, so a final newline adds no empty last line; this lets the
// tool's output and our Joined text be compared line by line.
TSvpLines Split(const std::string& text) {
    TSvpLines lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---- Stage edge cases ----------------------------------------------------------------------------

TEST(SvpStages, ExtractionLinesAndTheRangeQuestion) {
    const TSvpLines source = {
        "Time                    SV,Depth",     // header: passed over
        "2024-05-01T10:00:00.000 1502.31,0.45", // the default format, SV first
        "",
        "2024-05-01T10:00:01.000 1349.9,1.0", // asks
        "2024-05-01T10:00:02.000 1350,2.5",   // ends included; depth halves away from zero
        "2024-05-01T10:00:03.000 1600,-0.6",  // a negative depth rounds to -1
        "2024-05-01T10:00:04.000 1600.1,3",   // asks
        "2024-05-01T10:00:05.000 1500,4",
    };
    std::vector<std::pair<double, int>> asked;
    // Records each range question and answers true, so extraction goes on past the out-of-range
    // lines, which still produce no output line.
    const auto ok = [&](double v, int line) {
        asked.emplace_back(v, line);
        return true;
    };
    // With the default format and true, the first scanned value is the velocity and the second the
    // depth; the header and the empty line do not scan and are passed over without a question.
    TSvpExtraction r = ExtractSoundVelocities(source, kDefaultSvpSearchString, true, ok);
    // Each output line is the rounded depth, a comma and the velocity with three decimals.
    EXPECT_EQ(r.Lines, (TSvpLines{"0,1502.310", "3,1350.000", "-1,1600.000", "4,1500.000"}));
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(asked, (std::vector<std::pair<double, int>>{{1349.9, 4}, {1600.1, 7}}));

    // Cancel keeps what was extracted so far.
    r = ExtractSoundVelocities(source, kDefaultSvpSearchString, true, [](double, int) { return false; });
    EXPECT_EQ(r.Lines, (TSvpLines{"0,1502.310"}));
    EXPECT_TRUE(r.Cancelled);

    // Depth first swaps the two values.
    r = ExtractSoundVelocities({"5.5;1490.25"}, "%lf;%lf", false);
    // With false the first value is the depth, so 5.5 rounds to 6 and 1490.25 becomes the
    // velocity.
    EXPECT_EQ(r.Lines, (TSvpLines{"6,1490.250"}));
}

TEST(SvpStages, ARefusedFormatExtractsNothingAndSaysWhy) {
    const TSvpLines source = {"1500,3"};
    // Each refused format pairs with a fragment of the expected reason: an integer or string
    // conversion, a scan set, %n, or a count other than two floating conversions.
    const struct {
        const char* format;
        const char* reason;
    } refused[] = {
        {"%d,%lf", "\"%d\""},     {"%[^,],%lf", "\"%[^,]\""},
        {"%lf,%lf%n", "%n"},      {"%lf", "exactly 2 floating conversions"},
        {"%s %lf,%lf", "\"%s\""},
    };
    // A refused format yields no lines at all, not a partial result, and SvpFormatRefused builds a
    // message that contains the reason text.
    for (const auto& c : refused) {
        const TSvpExtraction r = ExtractSoundVelocities(source, c.format, true);
        EXPECT_TRUE(r.Lines.empty()) << c.format;
        EXPECT_NE(r.FormatError.find(c.reason), std::string::npos) << c.format << ": " << r.FormatError;
        EXPECT_TRUE(SvpFormatRefused(r.FormatError).contains(QString::fromStdString(r.FormatError)));
    }
}

TEST(SvpStages, BinningEdgeCases) {
    // Each case lists extracted depth,SV lines, the Max Depth and the expected binned lines, one
    // per metre from 0 to Max Depth, with an empty string where a metre has no sample.
    const struct {
        const char* name;
        TSvpLines extracted;
        int maxDepth;
        TSvpLines binned;
    } cases[] = {
        {"two samples average, a third recomputes from the two-decimal text",
         {"3,1500.000", "3,1502.000", "3,1503.000"},
         3,
         {"", "", "", "3,1501.67,3"}},
        {"a single sample keeps its own text and hits 1",
         {"0,1500.000", "2,1498.500"},
         2,
         {"0,1500.000,1", "", "2,1498.500,1"}},
        {"fill below the deepest sample with its velocity and 0 hits",
         {"0,1500.000", "1,1499.000"},
         3,
         {"0,1500.000,1", "1,1499.000,1", "2,1499.00,0", "3,1499.00,0"}},
        {"a sample deeper than Max Depth is not stored and prevents the fill",
         {"0,1500.000", "5,1499.000"},
         3,
         {"0,1500.000,1", "", "", ""}},
        {"negative depths are passed over (mended: no line exists for them)",
         {"-1,1600.000", "-3,1400.000", "1,1500.000"},
         2,
         {"", "1,1500.000,1", "2,1500.00,0"}},
        {"no sample: the lines stay empty (mended: nothing read before the first line)",
         {"-1,1600.000", "header", ""},
         2,
         {"", "", ""}},
        {"lines that do not read depth,SV are passed over",
         {"x,1500", "2", "1,1500.000"},
         1,
         {"", "1,1500.000,1"}},
        {"Max Depth 0", {"0,1500.000", "0,1501.000"}, 0, {"0,1500.50,2"}},
    };
    // In the first case 1500 and 1502 average to 1501.00, and the third sample is combined with
    // that two-decimal text: (1501.00 × 2 + 1503) / 3 = 1501.67 with 3 hits. A metre with one
    // sample keeps its three-decimal text; metres below the deepest sample take its velocity at
    // two decimals with 0 hits.
    for (const auto& c : cases)
        EXPECT_EQ(BinSoundVelocities(c.extracted, c.maxDepth), c.binned) << c.name;
    // Samples down to metre 57 with Max Depth 200: lines 58 to 200 read d, line 57's velocity and 0.
    TSvpLines deep;
    // Fifty-eight samples, one per metre from 0 to 57, each a single sample of 1490.125.
    for (int d = 0; d <= 57; ++d)
        deep.push_back(std::to_string(d) + ",1490.125");
    const TSvpLines binned = BinSoundVelocities(deep, 200);
    // 201 lines: metres 0 to 200 inclusive.
    ASSERT_EQ(binned.size(), 201u);
    EXPECT_EQ(binned[57], "57,1490.125,1");
    // The fill writes two decimals: the exact half 1490.125 appears as 1490.13.
    EXPECT_EQ(binned[58], "58,1490.13,0");
    EXPECT_EQ(binned[200], "200,1490.13,0");
}

TEST(SvpStages, ColumnEdgeCases) {
    // Each case gives binned lines, the Max Depth, the expected status, the depth at which the
    // column stopped and the expected column lines.
    const struct {
        const char* name;
        TSvpLines averaged;
        int maxDepth;
        TSvpColumn::TStatus status;
        int depth;
        TSvpLines column;
    } cases[] = {
        {"running mean", {"0,1500.00,1", "1,1498.00,1"}, 1, TSvpColumn::Done, 0, {"1500.00", "1499.00"}},
        {"a cast starting at 0.6 m has no row at 0 m",
         {"", "1,1500.00,1"},
         1,
         TSvpColumn::BlankTop,
         0,
         {"", ""}},
        {"1700 stops at its depth", {"0,1500.00,1", "1,1700.00,1"}, 1, TSvpColumn::OutOfRange, 1, {}},
        {"1300 stops at its depth", {"0,1300.00,1"}, 0, TSvpColumn::OutOfRange, 0, {}},
        {"an empty metre takes the last row's velocity, weighted by its own depth (mended)",
         {"0,1500.00,1", "", "2,1530.00,1"},
         2,
         TSvpColumn::Done,
         0,
         {"1500.00", "1500.00", "1510.00"}},
        {"a graph-deleted metre no longer shifts the deeper rows up (mended)",
         {"0,1500.00,1", "2,1530.00,1"},
         2,
         TSvpColumn::Done,
         0,
         {"1500.00", "1500.00", "1510.00"}},
        {"a raised Max Depth reads no line past the memo (mended)",
         {"0,1500.00,1", "1,1530.00,1"},
         3,
         TSvpColumn::Done,
         0,
         {"1500.00", "1515.00", "1520.00", "1522.50"}},
        {"rows by their own depth, the first of a depth holds",
         {"1,1530.00,1", "0,1500.00,1", "1,1600.00,1", "-1,1200.00,1", "9,1200.00,1"},
         1,
         TSvpColumn::Done,
         0,
         {"1500.00", "1515.00"}},
        {"a non-finite velocity is no row", {"0,nan,1"}, 0, TSvpColumn::BlankTop, 0, {""}},
    };
    // In the empty-metre case rows 0 and 2 hold 1500 and 1530; metre 1 repeats 1500, giving
    // 1500.00, and metre 2 gives (1500 + 1500 + 1530) / 3 = 1510.00. With Max Depth raised to 3
    // over rows 1500 and 1530, metres 2 and 3 repeat 1530: (1500 + 1530 + 1530) / 3 = 1520.00 and
    // (1500 + 3 × 1530) / 4 = 1522.50.
    for (const auto& c : cases) {
        const TSvpColumn column = SoundVelocityColumn(c.averaged, c.maxDepth);
        EXPECT_EQ(column.Status, c.status) << c.name;
        // Depth is checked for every status; an out-of-range velocity ends the column at its own
        // metre with no lines, as 1700 at metre 1 does.
        EXPECT_EQ(column.Depth, c.depth) << c.name;
        EXPECT_EQ(column.Lines, c.column) << c.name;
    }
}

TEST(SvpStages, MaxDepthIsAnIntegerFrom0To12000) {
    // Surrounding blanks are accepted, and 0 and 12000 both lie inside the range.
    EXPECT_EQ(SvpMaxDepth(QStringLiteral("200")), 200);
    EXPECT_EQ(SvpMaxDepth(QStringLiteral(" 0 ")), 0);
    EXPECT_EQ(SvpMaxDepth(QStringLiteral("12000")), 12000);
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"20.5", "'20.5' is not a valid integer value"},
        {"12001", "'12001' is not a valid maximum depth (0 to 12000 m)"}, // a typo no longer builds
        {"-1", "'-1' is not a valid maximum depth (0 to 12000 m)"},       // millions of lines
        {"2000000000", "'2000000000' is not a valid maximum depth (0 to 12000 m)"},
    };
    // Non-integers give the integer message and integers outside 0 to 12000 the range message,
    // both thrown as EConvertError.
    for (const auto& c : refused) {
        try {
            SvpMaxDepth(QString::fromLatin1(c.text));
            // Reached only when SvpMaxDepth returns instead of throwing, which counts as a
            // failure.
            ADD_FAILURE() << c.text << " taken";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// ---- Independent recomputation -------------------------------------------------------------------

// A probe cast: headers and comments, a velocity out of range, negative depths at the surface, the
// metre 10 without samples, depths on exact halves, samples down to 57.4 m.
TSvpLines GeneratedCast() {
    // A fixed seed makes the noise, and so the whole cast and its comparison with the reference,
    // the same on every run.
    std::mt19937 random(20240501);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    // The opening lines hold a comment, a header, depths -0.6 and -0.2, which round to -1 and 0,
    // and 1340.5, which is below the velocity range.
    TSvpLines cast = {"# SVP probe cast, generated", "Time                    SV,Depth",
                      "2024-05-01T10:00:00.000 1504.2,-0.6", "2024-05-01T10:00:00.100 1504.25,-0.2",
                      "2024-05-01T10:00:00.200 1340.5,0.3"};
    int second = 1;
    // Depth climbs by 0.137 from 0.3 while below 57.5; every depth in [9.5, 10.5) would round to
    // 10, so skipping them leaves metre 10 without samples.
    for (double depth = 0.3; depth < 57.5; depth += 0.137) {
        if (depth >= 9.5 && depth < 10.5) continue; // metre 10 without samples
        char stamp[32];
        // The counter becomes the minutes and seconds of the time stamp; only the velocity and
        // depth after it are scanned.
        std::snprintf(stamp, sizeof stamp, "2024-05-01T10:%02d:%02d.000 ", second / 60 % 60, second % 60);
        std::string line = stamp;
        // Velocity falls 0.4 m/s per metre with noise of up to ±1.5, written with three decimals.
        AppendFixedC(line, 1510 - depth * 0.4 + noise(random), 3); // C numbers whatever the locale
        line += ',';
        AppendFixedC(line, depth, 3);
        cast.push_back(line);
        ++second;
    }
    // Depths on exact halves, 2.5, 3.5 and 0.5, check the rounding away from zero in both
    // implementations.
    for (const char* halves : {"2024-05-01T11:00:00.000 1500.5,2.5", "2024-05-01T11:00:01.000 1501.125,3.5",
                               "2024-05-01T11:00:02.000 1502.005,0.5"})
        cast.push_back(halves);
    return cast;
}

// Every line, the last too, ends with '\n', so Split returns exactly the same lines.
std::string Joined(const TSvpLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// True only when the file opens and every byte is written.
bool WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

TEST(SvpStagesReference, StagesAgreeWithAnIndependentRecomputation) {
    VARNEL_REQUIRE_TOOL("python3");
    // Stage 3 holds metres 0 to 80; raised = 120 makes the column run 40 metres past it.
    const int maxDepth = 80, raised = 120;
    const TSvpLines cast = GeneratedCast();
    const TSvpLines stage2 =
        ExtractSoundVelocities(cast, kDefaultSvpSearchString, true, [](double, int) { return true; }).Lines;
    const TSvpLines stage3 = BinSoundVelocities(stage2, maxDepth);
    // The graph editor deletes the point of metre 20 and writes its points back.
    TSvpProfile graph;
    graph.LoadFromStrings(stage3);
    // Only the point at metre 20 is selected; the profile without it is written back as lines for
    // the edited column.
    for (TSVPPoint& p : graph.Points)
        p.Selected = p.Depth == 20;
    graph.DeleteSelected();
    const TSvpLines edited = graph.SaveToStrings();

    // Statuses become marker lines, BLANK or RANGE with the depth, so a column that did not finish
    // still compares as text with the reference.
    const auto columnText = [](const TSvpColumn& c) {
        if (c.Status == TSvpColumn::BlankTop) return TSvpLines{"BLANK"};
        if (c.Status == TSvpColumn::OutOfRange) return TSvpLines{"RANGE " + std::to_string(c.Depth)};
        return c.Lines;
    };
    // Five sections, each headed by its marker, in the order the reference script prints them.
    const std::string ours = "#stage2\n" + Joined(stage2) + "#stage3\n" + Joined(stage3) + "#stage4\n" +
                             Joined(columnText(SoundVelocityColumn(stage3, maxDepth))) + "#edited4\n" +
                             Joined(columnText(SoundVelocityColumn(edited, maxDepth))) + "#raised4\n" +
                             Joined(columnText(SoundVelocityColumn(stage3, raised)));

    QTemporaryDir dir;
    ASSERT_TRUE(WriteFile(dir.filePath("cast.txt"), Joined(cast)));
    ASSERT_TRUE(WriteFile(dir.filePath("edited.txt"), Joined(edited)));
    // The script gets the cast, the edited profile and both depths and recomputes all five
    // sections on its own; a failed run leaves the optional empty.
    const std::optional<std::string> reference = varnel::testing::RunTool(
        "/usr/bin/python3",
        {VARNEL_SOURCE_DIR "/survey/tests/SvpStagesReference.py", dir.filePath("cast.txt").toStdString(),
         dir.filePath("edited.txt").toStdString(), std::to_string(maxDepth), std::to_string(raised)},
        "");
    ASSERT_TRUE(reference);
    const TSvpLines expected = Split(*reference), actual = Split(ours);
    // Sizes are asserted first so the index loop stays inside both vectors.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i;

    // What the fixture shows: negative depths reach stage 2 but no stage 3 line, the out-of-range
    // velocity is gone, the metre 10 has no samples, metre 20 is gone from the edited profile.
    EXPECT_EQ(stage2[0], "-1,1504.200");
    EXPECT_EQ(stage2[1], "0,1504.250");
    EXPECT_EQ(stage3[0].rfind("0,", 0), 0u);
    // Metre 10 has no samples, so its binned line is empty.
    EXPECT_EQ(stage3[10], "");
    // Samples end near 57 m, so metre 79 is a fill line ending in 0 hits.
    EXPECT_EQ(stage3[79].substr(stage3[79].size() - 2), ",0");
    EXPECT_EQ(std::count_if(edited.begin(), edited.end(),
                            [](const std::string& l) { return l.rfind("20,", 0) == 0; }),
              0);
    // The velocity the depth handler takes: line round(raw depth) of the column.
    const TSvpLines column = SoundVelocityColumn(stage3, maxDepth).Lines;
    // at is the index just past the "#stage4" marker, so expected[at + d] is the reference column
    // line of metre d.
    const size_t at = size_t(std::find(expected.begin(), expected.end(), "#stage4") - expected.begin()) + 1;
    for (double raw : {0.4, 10.5, 20.2, 57.49, 80.0})
        EXPECT_EQ(column[size_t(raw + 0.5)], expected[at + size_t(raw + 0.5)]) << raw;
}

// ---- Scan formats ---------------------------------------------------------------------------------

// sscanf of the C library with C numbers, as the reference for ScanWithFormat.
int CScan(const std::string& line, const std::string& format, double out[2]) {
    // The C locale object is made once and kept; uselocale switches only the calling thread, so
    // sscanf reads '.' as the decimal point whatever the global locale, and the previous locale is
    // restored afterwards.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(cLocale);
    // sscanf returns EOF, a negative value, when the input ends before the first conversion;
    // callers clamp it to 0.
    const int n = std::sscanf(line.c_str(), format.c_str(), &out[0], &out[1]);
    uselocale(previous);
    return n;
}

TEST(SvpScanFormats, GeneratedAndDefaultFormatsScanAsTheCLibraryDoes) {
    // Headers and data as probes write them; each header's detected format is applied to its data.
    const struct {
        TSvpLines lines;
        const char* format; // expected detection
        bool svFirst;
    } casts[] = {
        {{"Time,Sound Velocity,Depth", "10:00,1502.31,0.45", "10:01,1501.5,1.25e0", "10:02,,2"},
         "%*[^,],%lf,%lf",
         true},
        {{"Depth;SV", "0.45;1502.31", "1.5;1501"}, "%lf;%lf", false},
        {{"Date\tTime\tPressure\tTemp\tSV\tSalinity", "2024-05-01\t10:00\t1.2\t15.1\t1502.3\t35.0",
          "2024-05-01\t10:01\t2.2\t15.0\t1501.9\t35.1"},
         "%*[^\t]\t%*[^\t]\t%lf\t%*[^\t]\t%lf",
         false},
        {{"SV DEPTH,x", "1502.5,3.25,7"}, "%lf,%lf", false},
        {{"Index,Velocity (m/s),Temperature,Pressure (dbar),", "1,1500.25,14.9,0.5,", "2,1499.75,14.8,1.5,"},
         "%*[^,],%lf,%*[^,],%lf",
         true},
    };
    // Every line, the header included, is scanned by both; both arrays start at -7 so values left
    // unassigned must agree too.
    for (const auto& c : casts) {
        const std::optional<TSvpDetectedFormat> detected = DetectSvpFormat(c.lines);
        ASSERT_TRUE(detected) << c.lines[0];
        EXPECT_EQ(detected->Format, c.format) << c.lines[0];
        EXPECT_EQ(detected->SvFirst, c.svFirst) << c.lines[0];
        // An empty string from CheckScanFormat means the detected format is accepted with two
        // conversions.
        EXPECT_EQ(CheckScanFormat(detected->Format, 2), "") << detected->Format;
        for (const std::string& line : c.lines) {
            double ours[2] = {-7, -7}, theirs[2] = {-7, -7};
            EXPECT_EQ(ScanWithFormat(line, detected->Format, ours, 2),
                      std::max(CScan(line, detected->Format, theirs), 0))
                << line;
            EXPECT_EQ(ours[0], theirs[0]) << line;
            EXPECT_EQ(ours[1], theirs[1]) << line;
        }
    }
    // The default format on the lines of a probe.
    EXPECT_EQ(CheckScanFormat(kDefaultSvpSearchString, 2), "");
    // Leading and repeated blanks, a ';' instead of ',', a short stamp and an empty line probe how
    // far the default format matches.
    for (const std::string line :
         {"2024-05-01T10:00:00.000 1502.31,0.45", "  2024-05-01T10:00:00.000   1502.31,0.45",
          "2024-05-01T10:00:00.000 1502.31;0.45", "short 1502.31,0.45", ""}) {
        double ours[2] = {-7, -7}, theirs[2] = {-7, -7};
        // sscanf's EOF for a text that ends before the first conversion is 0 here
        EXPECT_EQ(ScanWithFormat(line, kDefaultSvpSearchString, ours, 2),
                  std::max(CScan(line, kDefaultSvpSearchString, theirs), 0))
            << line;
        EXPECT_EQ(ours[0], theirs[0]) << line;
        EXPECT_EQ(ours[1], theirs[1]) << line;
    }
    double v[2];
    // Exact equality holds because both values are read from the same decimal text as the
    // literals.
    ASSERT_EQ(ScanWithFormat("2024-05-01T10:00:00.000 1502.31,0.45", kDefaultSvpSearchString, v, 2), 2);
    EXPECT_EQ(v[0], 1502.31);
    EXPECT_EQ(v[1], 0.45);
}

TEST(SvpScanFormats, DetectionUpperCasesByAsciiRules) {
    // Under a Turkish locale toupper('i') is not 'I' everywhere: "velocity" must still be found.
    const TSvpLines cast = {"index,velocity,depth", "1,1500.5,2.5"};
    // Columns count from 0 here: velocity is field 1 and depth field 2.
    const std::optional<TSvpDetectedFormat> detected = DetectSvpFormat(cast);
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected->SvColumn, 1);
    EXPECT_EQ(detected->DepthColumn, 2);
    // Depth 2.5 rounds to 3 and the velocity gets three decimals.
    EXPECT_EQ(ExtractSoundVelocities(cast, detected->Format, detected->SvFirst).Lines,
              (TSvpLines{"3,1500.500"}));
}

// ---- Auto-detection -------------------------------------------------------------------------------

TEST(SvpDetection, HeaderDelimiterColumnsAndSummary) {
    // Detection needs a header line naming both a velocity and a depth or pressure column; an
    // empty list gives nothing.
    EXPECT_FALSE(DetectSvpFormat({"1,2", "3,4"}));        // no header line
    EXPECT_FALSE(DetectSvpFormat({"Depth,Temp", "1,2"})); // no velocity column
    EXPECT_FALSE(DetectSvpFormat({}));

    // The first line naming both; the delimiter by preference ',' before TAB before ';'.
    const std::optional<TSvpDetectedFormat> tabbed = DetectSvpFormat({"probe", "Depth\tSV;x", "1\t1500"});
    ASSERT_TRUE(tabbed);
    EXPECT_EQ(tabbed->HeaderLine, 1);
    EXPECT_EQ(tabbed->Delimiter, '\t');
    EXPECT_EQ(tabbed->Format, "%lf\t%lf");
    // The summary counts lines and columns from 1: header 2, SV column 2, pressure column 1.
    EXPECT_EQ(SvpDetectionSummary(*tabbed, false),
              QStringLiteral("Auto-detected format:\n- Header at line: 2\n"
                             "- Delimiter: TAB\n- SV column: 2\n"
                             "- Pressure column: 1\n- Search string: %lf\t%lf"));
    EXPECT_EQ(SvpDetectionSummary(*tabbed, true),
              QStringLiteral("Otomatik algilanan format:\n- Baslik satiri: 2\n"
                             "- Ayirici: TAB\n- SV sutunu: 2\n"
                             "- Basinc sutunu: 1\n- Arama dizesi: %lf\t%lf"));
    // The last field naming each; blanks around fields are trimmed.
    const std::optional<TSvpDetectedFormat> last = DetectSvpFormat({" SV 1 , SV 2 ; Depth , Pressure "});
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Delimiter, ',');
    EXPECT_EQ(last->SvColumn, 1);
    EXPECT_EQ(last->DepthColumn, 2);
    EXPECT_EQ(last->Format, "%*[^,],%lf,%lf");
}

// ---- Messages ------------------------------------------------------------------------------------

TEST(SvpMessages, BothLanguages) {
    // The value and the line number appear in the text as passed, 1349.9 with its one decimal.
    EXPECT_EQ(SvpRangeWarning(1349.9, 4, false),
              QStringLiteral("Value exceeds SV range! Please correct 1349.9 value at line 4 in source file. "
                             "This line will be skipped."));
    EXPECT_EQ(
        SvpRangeWarning(1349.9, 4, true),
        QStringLiteral("Bu değer belkenen ses hızı aralığında değl! Ses hızı 1349.9'nin bulunduğu satır 4 "
                       "kullanılmayacaktır."));
    EXPECT_EQ(SvpOutOfRangeMessage(7, false),
              QStringLiteral("SV value at 7 is out of range. Please check, correct retry."));
    EXPECT_EQ(
        SvpOutOfRangeMessage(7, true),
        QStringLiteral("Sıra 7 ses hızı değeri hatalı. Lütfen kontrol edin, düzeltin ve tekrar deneyin"));
    // Only the Turkish BlankTop text is checked for its example line; NoData reads the same in
    // both languages.
    EXPECT_TRUE(SvpMessageText(TSvpMessage::BlankTop, true).endsWith(QStringLiteral("\nÖrnek: 0,1500.00")));
    EXPECT_EQ(SvpMessageText(TSvpMessage::NoData, true), SvpMessageText(TSvpMessage::NoData, false));
    EXPECT_EQ(SvpMessageText(TSvpMessage::SingleSvUsed, true), QStringLiteral("Tek Ses Hızı Değeri"));
}

// ---- Memo files ----------------------------------------------------------------------------------

class SvpMemoFiles : public ::testing::Test {
  protected:
    // Session paths are fixed to 2024-05-01 under the temporary folder's VQZ, and the SVP and exe
    // folders are made so memo files can be written.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        paths = SessionPaths::Build(QDate(2024, 5, 1), dir.filePath("VQZ"));
        ASSERT_TRUE(QDir().mkpath(paths.SvpFolder));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("exe")));
    }
    // True only when the file opens and all bytes are written.
    static bool Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
    SessionPaths paths;
    QDate today{2024, 5, 1};
};

TEST_F(SvpMemoFiles, TheDayFileWinsOverTheExecutableFolderFile) {
    const QString exe = dir.filePath("exe");
    // With neither file present the result is empty.
    EXPECT_FALSE(LoadSvpMemo(exe, paths, "mSVPColumn", today));
    // The file beside the executable is read; its CRLF line ends are dropped.
    ASSERT_TRUE(Write(SvpMemoFileBeside(exe, "mSVPColumn"), "1500.00\r\n1499.50\r\n"));
    EXPECT_EQ(LoadSvpMemo(exe, paths, "mSVPColumn", today), QStringList({"1500.00", "1499.50"}));
    // Once the day file exists in the SVP folder, it is read instead of the executable folder's
    // file.
    ASSERT_TRUE(Write(SvpMemoFileName(paths, "mSVPColumn", today), "1510.00\n"));
    EXPECT_EQ(SvpMemoFileName(paths, "mSVPColumn", today), paths.SvpFolder + "2024-05-01 mSVPColumn.ini");
    EXPECT_EQ(LoadSvpMemo(exe, paths, "mSVPColumn", today), QStringList({"1510.00"}));
}

TEST_F(SvpMemoFiles, AFileOnlyPresentAsDotINIIsRead) {
    const QString exe = dir.filePath("exe");
    // Only the ".INI" spelling exists; the high bytes decode as Windows-1254 text, the empty
    // middle line is kept and the final CRLF adds no empty line.
    ASSERT_TRUE(Write(exe + "/mRawSVData.INI", "Zaman \xFD\xFE\r\n\r\n1500,1\r\n")); // Windows-1254 text
    EXPECT_EQ(LoadSvpMemo(exe, paths, "mRawSVData", today),
              QStringList({QStringLiteral("Zaman ış"), "", "1500,1"}));
    // An empty ".ini" beside it is preferred and reads as no lines.
    ASSERT_TRUE(Write(exe + "/mRawSVData.ini", ""));
    EXPECT_EQ(LoadSvpMemo(exe, paths, "mRawSVData", today), QStringList()); // the ".ini" spelling first
}

TEST_F(SvpMemoFiles, LinesRoundTripThroughTheWriter) {
    // Empty lines, the last one too, and non-ASCII text must survive the save and load unchanged.
    const QStringList lines = {"a", "", QStringLiteral("ölçü"), ""};
    const QString file = SvpMemoFileBeside(dir.filePath("exe"), "mRawSVExtracted");
    ASSERT_TRUE(SaveLinesToFile(file, lines));
    EXPECT_EQ(LoadSvpMemoFile(file), lines);
    // SvpLinesFromText gives single-byte lines, one byte for each non-ASCII letter here.
    EXPECT_EQ(SvpLinesFromText(lines.join('\n')), (TSvpLines{"a", "", "\xF6l\xE7\xFC", ""}));
    EXPECT_EQ(SvpTextFromLines(SvpLinesFromText(lines.join('\n'))), lines.join('\n'));
    // An empty text gives no lines, not one empty line.
    EXPECT_TRUE(SvpLinesFromText(QString()).empty());
}

} // namespace
