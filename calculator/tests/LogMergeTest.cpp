// The echo-sounder log merge: matching, gate, positions, depths, sound velocity, records and the file.
#include "calculator/LogMerge.h"
#include "hydro/NmeaDecoding.h"
#include "hydro/SoundVelocity.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/SerialCaptures.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

using namespace varnel;

namespace {

// The checksum is computed over exactly the body placed between '$' and '*', so each line carries
// the checksum of its own text.
std::string WithChecksum(const std::string& body) {
    return '$' + body + '*' + varnel::NmeaChecksumHex(body);
}

// "2024-03-07 094512034 " for milliseconds since 2024-03-07 00:00.
std::string Stamp(int64_t ms) {
    // Floor division: for ms = -1, day = (-1 - 86399999) / 86400000 = -1 and of = 86399999, giving
    // "2024-03-06 235959999 ". Plain division would give day 0 and a negative time of day.
    const int64_t day = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    const int64_t of = ms - day * 86400000;
    const QDate date = QDate(2024, 3, 7).addDays(day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %02d%02d%02d%03d ", date.toString("yyyy-MM-dd").toLatin1().constData(),
                  int(of / 3600000), int(of / 60000 % 60), int(of / 1000 % 60), int(of % 1000));
    return buf;
}

// Positions in units of 1e-5 minutes, signed; written as NMEA ddmm.mmmmm with hemisphere letters.
constexpr int64_t kDeg = 6000000;
// For 40 * kDeg + 5998000 this gives 40 degrees, 5998000 / 100000 = 59 minutes and 98000 as the
// fraction, so "4059.98000,N". The sign only picks the letter, so -2000 gives "0000.02000,S".
std::string NmeaField(int64_t units, int degreeDigits, char plus, char minus) {
    const int64_t a = std::llabs(units);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%0*d%02d.%05d,%c", degreeDigits, int(a / kDeg), int(a % kDeg / 100000),
                  int(a % 100000), units < 0 ? minus : plus);
    return buf;
}

std::string GgaLine(int64_t ms, int64_t lat, int64_t lon, int quality = 4) {
    // The UTC field takes the time of day only, wrapped into 0..86399999, so times past midnight
    // restart at 000000. Hundredths are truncated, so 34 ms becomes .03.
    const int64_t of = ((ms % 86400000) + 86400000) % 86400000;
    char utc[16];
    std::snprintf(utc, sizeof utc, "%02d%02d%02d.%02d", int(of / 3600000), int(of / 60000 % 60),
                  int(of / 1000 % 60), int(of % 1000 / 10));
    // Satellites, HDOP, altitude and the trailing fields are fixed; only time, position and
    // quality vary.
    return Stamp(ms) + WithChecksum(std::string("GPGGA,") + utc + "," + NmeaField(lat, 2, 'N', 'S') + "," +
                                    NmeaField(lon, 3, 'E', 'W') + "," + std::to_string(quality) +
                                    ",14,0.7,41.250,M,36.9,M,1.0,0001");
}

std::string NoFixLine(int64_t ms) {
    // Quality 0 with empty latitude and longitude: a fix that carries no position.
    return Stamp(ms) + WithChecksum("GPGGA,000000.00,,,,,0,00,99.99,,,,,,");
}

std::string DptLine(int64_t ms, double depth) {
    std::string body = "SDDPT,";
    AppendFixedC(body, depth, 2); // locale-free: the tests also run under de_DE and tr_TR
    return Stamp(ms) + WithChecksum(body + ",0.5");
}

// The records of a merged text (the lines after the six header lines, without CR LF).
std::vector<std::string> Records(const std::string& merged) {
    std::vector<std::string> lines;
    std::istringstream in(merged);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "every line ends CR LF";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_GE(lines.size(), 6u);
    return std::vector<std::string>(lines.begin() + std::min<size_t>(6, lines.size()), lines.end());
}

struct TRecord {
    long double latitude = 0, longitude = 0; // signed degrees from "deg min"
    double elevation = 0, depth = 0, velocity = 0;
    int quality = 0;
    std::string sounding, fix;
};

// A record is "latD latM lonD lonM elevation depth velocity Fix quality", then the raw sounding
// and fix between marker texts. Reading quality stops at the comma after it.
TRecord Parse(const std::string& record) {
    TRecord r;
    std::istringstream in(record);
    std::string latD, latM, lonD, lonM, fix;
    in >> latD >> latM >> lonD >> lonM >> r.elevation >> r.depth >> r.velocity >> fix >> r.quality;
    EXPECT_EQ(fix, "Fix");
    // The sign comes from the text, not the number, since "-0" reads as zero: "-0" and "30.5" give
    // -(0 + 30.5/60) = -0.50833.
    auto deg = [](const std::string& d, const std::string& m) {
        long double whole = 0, minutes = 0;
        EXPECT_EQ(ScanLongDoubles(d, &whole, 1) + ScanLongDoubles(m, &minutes, 1), 2);
        EXPECT_GE(minutes, 0);
        EXPECT_LT(minutes, 60);
        const long double v = std::fabs(whole) + minutes / 60;
        return d[0] == '-' ? -v : v;
    };
    r.latitude = deg(latD, latM);
    r.longitude = deg(lonD, lonM);
    const std::string sb = ",Raw_SBES_Begin->,", se = ",<-Raw_SBES_End,Raw_GPS_Begin->,",
                      ge = ",<-Raw_GPS_End";
    // The end marker is searched from the back and must close the record. The sounding lies
    // between the first begin marker and the first middle marker.
    const size_t a = record.find(sb), b = record.find(se), c = record.rfind(ge);
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c == record.size() - ge.size());
    r.sounding = record.substr(a + sb.size(), b - a - sb.size());
    r.fix = record.substr(b + se.size(), c - b - se.size());
    return r;
}

// A fixed processedOn puts a known time into the "Processed on:" header line.
TMergeSettings Settings(std::string type = "DPT") {
    TMergeSettings s;
    s.telegramType = std::move(type);
    s.processedOn = QDateTime(QDate(2024, 3, 7), QTime(9, 45, 12, 34));
    return s;
}

const int64_t k0945 = (9 * 60 + 45) * 60000; // 09:45:00.000

// Merges the lines and checks each record against the independent merge of the same two files
// (merge_reference.py, with the settings' gate, tide, draft and sound velocity); returns the records.
size_t ExpectMergeOfReference(const std::vector<std::string>& soundings,
                              const std::vector<std::string>& fixes, const QString& sounderFile,
                              const QString& ggaFile, const TMergeSettings& s) {
    // The reference script reads the two files and prints one line per record: the sounding's
    // index, latitude, longitude, elevation, depth and quality.
    QProcess python;
    python.start(PYTHON3, {VARNEL_SOURCE_DIR "/calculator/tests/merge_reference.py", ggaFile, sounderFile,
                           QString::number(s.gate), QString::number(s.tide), QString::number(s.draft),
                           QString::number(s.soundVelocity)});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::istringstream expected(python.readAllStandardOutput().toStdString());

    // MergeLogs gets in memory the same lines that were written to the files the script reads.
    const std::vector<std::string> records = Records(MergeLogs(soundings, fixes, s));
    size_t n = 0;
    int index = 0, quality = 0;
    double lat = 0, lon = 0, elevation = 0, depth = 0;
    // Records are compared in order. A reference record beyond MergeLogs' output is reported once
    // and ends the loop, and the count check after the loop catches surplus records from
    // MergeLogs.
    while (expected >> index >> lat >> lon >> elevation >> depth >> quality) {
        if (n >= records.size()) {
            ADD_FAILURE() << "the independent merge has more records than " << records.size();
            break;
        }
        const TRecord r = Parse(records[n++]);
        SCOPED_TRACE(r.sounding);
        // The index ties each record to the sounding it came from.
        EXPECT_EQ(r.sounding, soundings[static_cast<size_t>(index)]);
        EXPECT_NEAR(static_cast<double>(r.latitude), lat, 1e-9); // minutes printed with 8 decimals
        EXPECT_NEAR(static_cast<double>(r.longitude), lon, 1e-9);
        // The elevation is printed with three decimals, so rounding may move it by up to 0.0005.
        EXPECT_NEAR(r.elevation, elevation, 0.0005 + 1e-9); // 3 decimals
        EXPECT_NEAR(r.depth, depth, 1e-9);
        // The velocity is compared exactly against the setting's value.
        EXPECT_EQ(r.velocity, s.soundVelocity);
        EXPECT_EQ(r.quality, quality);
    }
    EXPECT_EQ(n, records.size());
    return n;
}

TEST(LogMerge, MatchesAnIndependentMergeAcrossMinutesMidnightHemispheresAndTheAntimeridian) {
    // Fix tracks at 1 Hz: {first fix time, fixes, start latitude, start longitude, steps per second}.
    struct Track {
        int64_t start;
        int fixes;
        int64_t lat, lon, dLat, dLon;
    };
    const Track tracks[] = {
        // over a minute, an hour and a whole degree of latitude (40°59.98' N to 41°)
        {(9 * 60 + 59) * 60000 + 55000, 14, 40 * kDeg + 5998000, 29 * kDeg + 150000, 500, -700},
        // over midnight, the equator (from -0.x°) and Greenwich, south and west
        {(23 * 60 + 59) * 60000 + 57500, 10, -2000, -1500, 500, 400},
        // over the antimeridian, eastward, southern hemisphere
        {86400000 + 12 * 3600000, 8, -(33 * kDeg + 5200000), 180 * kDeg - 1000, -300, 400},
        // over the antimeridian, westward, northern hemisphere
        {86400000 + 13 * 3600000, 8, 12 * kDeg, -180 * kDeg + 1200, 300, -450},
        // south and west between -1° and 0
        {86400000 + 14 * 3600000, 6, -(30 * 100000), -(45 * 100000), -250, 350},
    };
    std::vector<std::string> fixes, soundings;
    int noFixAt = 0;
    for (const Track& t : tracks) {
        for (int i = 0; i < t.fixes; ++i) {
            // Longitudes are wrapped into (-180°, 180°], so the antimeridian tracks jump between
            // east and west from one fix to the next.
            int64_t lon = t.lon + t.dLon * i;
            if (lon > 180 * kDeg) lon -= 360 * kDeg;
            if (lon <= -180 * kDeg) lon += 360 * kDeg;
            const int64_t ms = t.start + 1000 * i;
            // The 20th fix overall has no position, and qualities cycle through 1 to 5, so each
            // quality value reaches the output.
            fixes.push_back(++noFixAt == 20 ? NoFixLine(ms)
                                            : GgaLine(ms, t.lat + t.dLat * i, lon, 1 + i % 5));
        }
        // Soundings every 200 ms start 663 ms before a track's first fix and run past its last.
        // Their offsets from the first fix end in 337, 537, 737, 937 or 137 ms, so none falls on a
        // fix time. Depths range over 3.00 to 19.99.
        for (int64_t ms = t.start - 700 + 37; ms < t.start + 1000 * t.fixes + 700; ms += 200)
            soundings.push_back(DptLine(ms, 3.0 + static_cast<double>(ms % 1700) / 100));
    }

    QTemporaryDir dir;
    // Writes the lines with CR LF endings and returns the written path.
    auto write = [&](const QString& name, const std::vector<std::string>& lines) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const std::string& l : lines)
            f.write(QByteArray::fromStdString(l + "\r\n"));
        return f.fileName();
    };
    const QString ggaFile = write("gnss.log", fixes), sounderFile = write("sounder.log", soundings);

    TMergeSettings s = Settings();
    // Non-zero tide, draft and velocity make each term of the elevation take part in the
    // comparison.
    s.tide = 0.75f;
    s.draft = 0.5f;
    s.soundVelocity = 1512.5f;
    const size_t n = ExpectMergeOfReference(soundings, fixes, sounderFile, ggaFile, s);
    // Only a lower bound; each record has already been matched to the reference above.
    EXPECT_GT(n, 150u); // the soundings between fixes of every track, across every boundary
}

// A logged pair as the two ports wrote it (fixes at 1 Hz with one lost fix, soundings at 5 Hz with one
// telegram without a depth) merges record for record as the independent merge does.
TEST(LogMerge, ALoggedPairMatchesTheIndependentMerge) {
    QTemporaryDir dir;
    const char* const kFixes = "merge-gnss-stamped.log";
    const char* const kSoundings = "merge-sounder-stamped.log";
    // Each capture is written to a file for the script and also read as lines for MergeLogs.
    const QString ggaFile = varnel::testing::WriteSerialCapture(kFixes, dir.path());
    const QString sounderFile = varnel::testing::WriteSerialCapture(kSoundings, dir.path());
    ASSERT_FALSE(ggaFile.isEmpty() || sounderFile.isEmpty());
    const std::vector<std::string> fixes = varnel::testing::SerialCaptureLines(kFixes);
    const std::vector<std::string> soundings = varnel::testing::SerialCaptureLines(kSoundings);

    TMergeSettings s = Settings();
    s.tide = 0.4f;
    s.draft = 0.5f;
    s.soundVelocity = 1490;
    // 62 soundings: 2 before the first fix, 10 beside the lost fix, 1 without a depth.
    EXPECT_EQ(ExpectMergeOfReference(soundings, fixes, sounderFile, ggaFile, s), 49u);
}

// Two fixes of a track along the 40° 59' parallel and soundings at the given offsets (ms) from the first.
std::vector<std::string> MergeBetween(int64_t fixGap, const std::vector<int64_t>& offsets, TMergeSettings s) {
    // The fixes are 0.02' apart in latitude and 0.04' in longitude, so a sounding halfway lies at
    // 40°59.01', 29°1.02'.
    const std::vector<std::string> fixes = {GgaLine(k0945, 40 * kDeg + 5900000, 29 * kDeg + 100000),
                                            GgaLine(k0945 + fixGap, 40 * kDeg + 5902000, 29 * kDeg + 104000)};
    std::vector<std::string> soundings;
    for (int64_t o : offsets)
        soundings.push_back(DptLine(k0945 + o, 12.5));
    return Records(MergeLogs(soundings, fixes, s));
}

TEST(LogMerge, RecordLayout) {
    const std::vector<std::string> fixes = {GgaLine(k0945, 40 * kDeg + 5900000, 29 * kDeg + 100000),
                                            GgaLine(k0945 + 1000, 40 * kDeg + 5902000, 29 * kDeg + 104000)};
    const std::string sounding = DptLine(k0945 + 500, 12.5);
    // The halfway sounding gets the interpolated position 40 59.01 / 29 1.02 and elevation -12.5
    // (depth 12.5, tide and draft 0, 1500 m/s). It carries the earlier fix as its raw GPS text.
    const std::string merged = MergeLogs({sounding}, fixes, Settings());
    EXPECT_EQ(merged, "Varnel Echolant Automated Processing\r\n"
                      "Processed on: 2024-03-07 094512034\r\n"
                      "Tide Height: 0.00\r\n"
                      "Transducer Draft: 0.00\r\n"
                      "Sound Velocity: 1500.00\r\n"
                      "Time: UTC\r\n"
                      "40 59.01000000 29 1.02000000 -12.500 12.500 1500.000 Fix 4,Raw_SBES_Begin->," +
                          sounding + ",<-Raw_SBES_End,Raw_GPS_Begin->," + fixes[0] + ",<-Raw_GPS_End\r\n");
    TMergeSettings s = Settings();
    s.useProfile = true;
    // With useProfile the velocity header names the profile instead of a number, even with no
    // lines to merge.
    EXPECT_NE(MergeLogs(std::vector<std::string>{}, {}, s).find("\r\nSound Velocity: SV Profile Used\r\n"),
              std::string::npos);
}

TEST(LogMerge, GateEqualTimesAndTheEndsOfTheFixes) {
    // The gate of an interval of 1000 ms is 3000: fixes exactly 3000 apart pass, 3001 apart do not.
    EXPECT_EQ(MergeBetween(3000, {1500}, Settings()).size(), 1u);
    EXPECT_EQ(MergeBetween(3001, {1500}, Settings()).size(), 0u);
    // Before the first fix and at or after the last: no record. At the first fix's time: the first.
    const auto records = MergeBetween(1000, {-1, 0, 999, 1000, 1500}, Settings());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Parse(records[0]).latitude, 40 + 59.0L / 60);
    EXPECT_NE(records[0].find(Stamp(k0945) + "$SDDPT"), std::string::npos);

    // A sounding at a fix's time takes that fix as the earlier one.
    const std::vector<std::string> fixes = {GgaLine(k0945, 0, 0, 1), GgaLine(k0945 + 1000, 100000, 0, 2),
                                            GgaLine(k0945 + 2000, 200000, 0, 3)};
    const auto atSecond = Records(MergeLogs({DptLine(k0945 + 1000, 5)}, fixes, Settings()));
    ASSERT_EQ(atSecond.size(), 1u);
    const TRecord r = Parse(atSecond[0]);
    // The sounding at +1000 pairs fixes[1] with fixes[2], so its raw fix, quality 2 and latitude
    // 1/60° come from fixes[1].
    EXPECT_EQ(r.fix, fixes[1]);
    EXPECT_EQ(r.quality, 2);
    EXPECT_EQ(r.latitude, 1.0L / 60);
}

TEST(LogMerge, AnIntervalAtTheIntegerLimitDoesNotOverflow) {
    // The gate is three times the typed interval, computed in 64 bits: 3 × 2147483647 =
    // 6442450941.
    const TMergeSettings s = ReadMergeSettings("2147483647", "0", "0", "1500", false, "DPT", QDateTime(),
                                               DefaultOutputPrecisions());
    EXPECT_EQ(s.gate, 6442450941LL);
    // With that gate, fixes an hour apart still pair.
    EXPECT_EQ(MergeBetween(3600000, {1800000}, s).size(), 1u);
    // A negative interval is accepted and gives a negative gate, -5 × 3 = -15.
    EXPECT_EQ(
        ReadMergeSettings("-5", "0", "0", "1500", false, "DPT", QDateTime(), DefaultOutputPrecisions()).gate,
        -15);
    // Empty text, an exponent and letters raise EConvertError, as does a tide written with a
    // decimal comma.
    for (const char* bad : {"", "1e3", "abc"})
        EXPECT_THROW(
            ReadMergeSettings(bad, "0", "0", "1500", false, "DPT", QDateTime(), DefaultOutputPrecisions()),
            EConvertError);
    EXPECT_THROW(
        ReadMergeSettings("1000", "0,5", "0", "1500", false, "DPT", QDateTime(), DefaultOutputPrecisions()),
        EConvertError);
}

TEST(LogMerge, FixesWithoutAPositionBreakTheirPairsOnly) {
    // The fix at 1000 has no position, so the soundings at 500 and 1500 get no record. This holds
    // even though fixes 0 and 2000 lie only 2000 ms apart, within the 3000 gate; only the sounding
    // at 2500 pairs.
    const std::vector<std::string> fixes = {GgaLine(k0945, 100000, 100000), NoFixLine(k0945 + 1000),
                                            GgaLine(k0945 + 2000, 300000, 300000),
                                            GgaLine(k0945 + 3000, 400000, 400000)};
    std::vector<std::string> soundings;
    for (int64_t o : {500, 1500, 2500})
        soundings.push_back(DptLine(k0945 + o, 2));
    const auto records = Records(MergeLogs(soundings, fixes, Settings()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Parse(records[0]).sounding, soundings[2]);

    // A hemisphere letter other than N/S or E/W makes the fix unusable.
    std::string noLetter = fixes[2];
    // Removing the N leaves an empty latitude letter, and X takes the place of the E.
    noLetter.replace(noLetter.find(",N,"), 3, ",,");
    std::string badLetter = fixes[2];
    badLetter.replace(badLetter.find(",E,"), 3, ",X,");
    for (const std::string& fix : {noLetter, badLetter})
        EXPECT_TRUE(
            Records(MergeLogs(std::vector<std::string>{soundings[2]}, {fix, fixes[3]}, Settings())).empty())
            << fix;
}

TEST(LogMerge, AnUnreadableTimeKeepsTheLastOneRead) {
    const std::vector<std::string> fixes = {GgaLine(k0945, 0, 0), GgaLine(k0945 + 1000, 600000, 0)};
    std::string secondSixty = DptLine(k0945 + 750, 4);
    // A second of 60 cannot be read, so this sounding keeps the 250 ms time of the one before. It
    // gets the same position but keeps its own depth 4.
    secondSixty.replace(secondSixty.find(" 094500750 "), 11, " 094560750 ");
    const auto records = Records(MergeLogs({DptLine(k0945 + 250, 3), secondSixty}, fixes, Settings()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Parse(records[1]).latitude, Parse(records[0]).latitude);
    EXPECT_EQ(Parse(records[1]).depth, 4);
}

TEST(LogMerge, TelegramTypes) {
    const std::vector<std::string> fixes = {GgaLine(k0945, 0, 0), GgaLine(k0945 + 1000, 0, 0)};
    const std::string stamp = Stamp(k0945 + 500);
    struct Row {
        const char* type;
        std::string line;
        int records;
        double depth;
    };
    // The depth is the first field for HXV and DPT and the metres field (12.44) for DBT, so DPT on
    // a DBT line reads 40.8. Types match exactly: "dpt" and " 3 " give no record, and neither does
    // an empty depth field.
    const Row rows[] = {
        {"HXV", stamp + "$VNHXV00,12.34,12.61", 1, 12.34},
        {"DPT", stamp + "$SDDPT,7.25,0.5*6B", 1, 7.25},
        {"DBT", stamp + "$SDDBT,40.8,f,12.44,M,6.80,F*3A", 1, 12.44},
        {"DPT", stamp + "$SDDBT,40.8,f,12.44,M,6.80,F*3A", 1, 40.8}, // the type names the format only
        {"DBT", stamp + "$SDDPT,7.25,0.5*6B", 0, 0},
        {" 3 ", stamp + "$SDDPT,7.25,0.5*6B", 0, 0},
        {"dpt", stamp + "$SDDPT,7.25,0.5*6B", 0, 0},
        {"DPT", stamp + "$SDDPT,,0.5*6B", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const auto records = Records(MergeLogs({r.line}, fixes, Settings(r.type)));
        ASSERT_EQ(static_cast<int>(records.size()), r.records);
        if (r.records) {
            EXPECT_EQ(Parse(records[0]).depth, r.depth);
        }
    }
}

TEST(LogMerge, ElevationAndSoundVelocity) {
    TMergeSettings s = Settings();
    s.useProfile = true;
    s.soundVelocity = 1500;
    // Each line is a depth and a velocity separated by a tab or space; "7 title" has no readable
    // velocity.
    s.profile = {"0\t1485.84", "1\t1485.68", "2\t1485.53", "3\t1485.37",
                 "4\t1480.00", "5 1490.00",  "6 1450.5",   "7 title"};
    struct Row {
        double depth;
        double velocity;
    };
    // Depths are rounded half to even to pick a line: 3.5 and 4.5 go to 4 (1480), 5.5 to 6
    // (1450.5), 0.4 to 0. Depth 7 hits the unreadable line and 8 and 99 lie past the end, so these
    // take the setting's 1500.
    const Row rows[] = {{4.5, 1480}, {5.5, 1450.5}, {3.5, 1480}, {0.4, 1485.84},
                        {7, 1500},   {8, 1500},     {99, 1500}};
    const std::vector<std::string> fixes = {GgaLine(k0945, 0, 0), GgaLine(k0945 + 1000, 0, 0)};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.depth);
        const auto records = Records(MergeLogs({DptLine(k0945 + 1, r.depth)}, fixes, s));
        ASSERT_EQ(records.size(), 1u);
        const TRecord rec = Parse(records[0]);
        EXPECT_EQ(rec.velocity, r.velocity);
        // The velocity is stored as float, so the expected elevation uses that float: -depth × v /
        // 1500 with tide and draft 0.
        const long double v = static_cast<float>(r.velocity);
        EXPECT_NEAR(rec.elevation, static_cast<double>(-static_cast<long double>(r.depth) * v / 1500),
                    0.0005);
    }
    EXPECT_EQ(ProfileVelocity(s.profile, -0.5, 1), 1485.84f); // -0.5 rounds to -0: line 0
    // -0.51 rounds to -1, which has no line, so the third argument 1 is returned.
    EXPECT_EQ(ProfileVelocity(s.profile, -0.51, 1), 1.0f);

    // Tide 0, draft 0, SV 1500: the negated raw depth. Tide 1.5, draft 0.25, SV 1520: the formula.
    const auto plain = MergeBetween(1000, {500}, Settings());
    EXPECT_NE(plain[0].find(" -12.500 12.500 1500.000 Fix"), std::string::npos);
    TMergeSettings t = Settings();
    t.tide = 1.5f;
    t.draft = 0.25f;
    t.soundVelocity = 1520;
    t.distanceDecimals = 4;
    // 12.5 × 1520 / 1500 = 12.6667, plus draft 0.25 is 12.9167, and tide 1.5 brings the elevation
    // to -11.4167. The raw depth prints unscaled, and distanceDecimals sets four decimals on all
    // three values.
    EXPECT_NE(MergeBetween(1000, {500}, t)[0].find(" -11.4167 12.5000 1520.0000 Fix"), std::string::npos);
}

TEST(LogMerge, DegreesAndMinutesTexts) {
    struct Row {
        long double value;
        int decimals;
        const char* nmea;          // FormatNmeaDegMin(value)
        const char* signedDegrees; // FormatDegMin(value / 100)
    };
    // FormatNmeaDegMin splits ddmm.mm, so 2905.5 is 29° 5.50'. FormatDegMin takes decimal degrees,
    // so 29.055 is 29° and 0.055 × 60 = 3.30'.
    const Row rows[] = {
        {2905.5L, 2, "29 5.50", "29 3.30"},
        {4059.999L, 2, "41 0.00", "40 36.00"},      // minutes that round to 60 carry
        {-30.5L, 2, "-0 30.50", "-0 18.30"},        // between 0 and -1 degree
        {-3352.25L, 3, "-33 52.250", "-33 31.350"}, // south / west
        {0, 1, "0 0.0", "0 0.0"},
        {18000, 0, "180 0", "180 0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nmea);
        EXPECT_EQ(FormatNmeaDegMin(r.value, r.decimals), r.nmea);
        EXPECT_EQ(FormatDegMin(r.value / 100, r.decimals), r.signedDegrees);
    }
    // The minutes 59.999999994 round to 60.0000 and carry into the degrees.
    EXPECT_EQ(FormatDegMin(-0.9999999999L, 4), "-1 0.0000");
}

TEST(LogMerge, MergedFileNameAndWrite) {
    // The suffix is appended to the whole path, extension included; an empty path puts the bare
    // suffix in the given folder.
    EXPECT_EQ(MergedFileName("/data/2024-03-07 JXQ_GNSS_V3.log", QDir::currentPath()),
              "/data/2024-03-07 JXQ_GNSS_V3.log+SENSOR.log.csv");
    EXPECT_EQ(MergedFileName("", QDir::currentPath()), QDir::current().filePath("+SENSOR.log.csv"));

    QTemporaryDir dir;
    const QString path = dir.filePath("day.log+SENSOR.log.csv");
    // An empty result means success, and the byte 0xFE is written as is, with no text conversion.
    EXPECT_EQ(SaveMergedFile(path, "Tide \xFE\r\n"), "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Tide \xFE\r\n"));
    // Closed so the same QFile can be reopened for the later checks.
    f.close();

    const QString missing = dir.filePath("missing/x.csv");
    const QString message = SaveMergedFile(missing, "x");
    EXPECT_TRUE(message.startsWith("Cannot create " + missing)) << message.toStdString();

    // The file manager is asked through the seam for a written file only.
    TScriptedDialogs dialogs(TScriptedDialogs::TNotInstalled{});
    const auto show = [&dialogs](const QString& written) { dialogs.ShowInFileManager(written); };
    // The show callback runs only after a successful save, so the failed save adds no entry.
    EXPECT_EQ(SaveAndShowMergedFile(path, "Tide \xFE\r\n", show), "");
    EXPECT_FALSE(SaveAndShowMergedFile(missing, "x", show).isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "ShowInFileManager");
    EXPECT_EQ(dialogs.shown[0].text, path);

    // A write that fails part way (the file size limit) leaves the earlier file as it was.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so exceeding the size limit makes the write fail instead of ending the
    // process. The old limit and handler are put back right after the save.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 bytes is well below the 100000-byte text, so the save fails part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString failed = SaveMergedFile(path, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(failed.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Tide \xFE\r\n"));
}

} // namespace
