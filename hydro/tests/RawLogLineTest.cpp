// The raw log line: the writer's stamp read back by the readers, the log formats written as code
// checked against the C library's sscanf with the same format in the C locale, and the time stamp.
#include "hydro/RawLogLine.h"
#include "hydro/EchoTelegrams.h"

#include <QDate>
#include <QTime>

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>
#include <vector>

using namespace varnel;

namespace {

// sscanf with C numeric conventions whatever the process locale; its count, with EOF as 0.
class TCScanner {
  public:
    // Only the calling thread's locale is switched, and the one it replaces is kept. The
    // destructor puts it back, so in each block that builds one, sscanf runs in the C locale and
    // the reader under test runs outside it.
    TCScanner() : previous_(uselocale(cLocale())) {}
    ~TCScanner() { uselocale(previous_); }
    // sscanf returns EOF when the input ends before its first conversion. The readers report 0
    // then, so the two counts compare directly.
    static int Count(int n) { return n < 0 ? 0 : n; }

  private:
    static locale_t cLocale() {
        // It is made once, on the first call, and shared by every scanner after that.
        static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return loc;
    }
    locale_t previous_;
};

bool Same(long double a, long double b) {
    // The comparison is bitwise, so -0 and +0 differ and a NaN matches the same NaN, which ==
    // would not give.
    return std::memcmp(&a, &b, 10) == 0; // the 80 value bits, not the padding
}

// The lines cover stamps with blanks, empty and missing fields, cut-short lines, number spellings,
// huge or tiny values and a seven-character address. Index 1 (south, west) and index 5 (empty N/S)
// are read again further down.
const std::vector<std::string> kGgaLines = {
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,37.1,M,1.0,0001*5C",
    "2024-03-07 094512034 $GNGGA,094512.00,3352.123456,S,15112.654321,W,1,08,1.25,-3.05,M,20.1,M,,*7A",
    "  2024-03-07   000000000   $GPGGA,000000,0000.0000,N,00000.0000,E,0,00,99.9,0.0,M,,M,,*00", // blanks
    "2024-03-07 094512034 $GPGGA,094512.00,,,,,0,00,99.99,,,,,,*48",                             // no fix
    "2024-03-07 094512034 $GPGGA,,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,37.1,M,1.0,0001*5C",  // no UTC
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,,02901.5678,E,4,12,0.8,45.3,M,37.1,M,,*5C", // no N/S
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3",              // ends early
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12",
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N", "2024-03-07 094512034", "2024-03-07", "",
    "2024-03-07T09:45:12 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,", // long date
    "2024-03-07 09:45:12 $GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,",
    "2024-03-07 094512034 $GPGGA,094512.00,4.0591234e3,N,2.9015678E+3,E,+4,-12,.8,5.,M,",   // number forms
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234e,N,02901.5678E+,E,4,12,0.8e-,45.3,M,", // bare exponents
    "2024-03-07 094512034 $GPGGA,094512.00,-,N,02901.5678,E,4,12,0.8,45.3,M,",
    "2024-03-07 094512034 $GPGGA,094512.00,4059.12345678901234567890123,N,1e-400,E,4,12,1e400,45.3,M,",
    "2024-03-07 094512034 $GPGGA,094512.00, 4059.1234, N, 02901.5678,E, 4, 12,0.8,45.3,M,", // blanks in
                                                                                            // fields
    "2024-03-07 094512034 $GPGGA,094512.00,4059.1234,N,02901.5678,E,99999999999999999999,12,0.8,45.3,M,",
    "2024-03-07 094512034 $GPGGAX,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,", // 7-char address
};

// What the serial receiver writes is what the log merge reads: the stamp's date and milliseconds, the
// GGA's seven values behind it, and CR LF at the end; an unstamped line is the line alone.
TEST(RawLogLine, WrittenLineReadsBack) {
    // 09:45:12.034 writes the stamp 094512034: hours, minutes, seconds and three millisecond
    // digits, with no separators.
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 45, 12, 34), Qt::UTC);
    const std::string gga = "$GPGGA,094512.00,4059.1234,N,02901.5678,E,4,12,0.8,45.3,M,37.1,M,1.0,0001*5C";
    const std::string written = RawLogLine(gga, true, now);
    EXPECT_EQ(written, "2024-03-07 094512034 " + gga + "\r\n");
    // The readers take the line without its CR LF.
    const std::string line = written.substr(0, written.size() - 2);
    int64_t ms = 0;
    ASSERT_TRUE(ReadLogTime(line, ms));
    // The stamp read back is the same instant, as milliseconds since the epoch.
    EXPECT_EQ(ms, now.toMSecsSinceEpoch());
    TGgaFields f;
    EXPECT_EQ(ScanGgaLine(line, f), 7);
    EXPECT_EQ(f.latitudeHemisphere, 'N');
    EXPECT_EQ(RawLogLine("$SDDPT,7.25", false, now), "$SDDPT,7.25\r\n");
    // The date and time formats can be given, and "hh:nn" writes hours and minutes, 09:45.
    EXPECT_EQ(RawLogLine("x", true, now, "DD.MM.YYYY", "hh:nn"), "07.03.2024 09:45 x\r\n");
}

TEST(RawLogLineReaders, GgaFormatAgreesWithTheCScanner) {
    // This is the format the GGA reader follows: skip the date, read the stamp digits as a number,
    // skip the address and UTC, then read the latitude. Each %*2s eats a hemisphere letter with
    // its comma; then come longitude, quality, satellites, HDOP and altitude. For "$GPGGAX", %*6s
    // stops after "$GPGGA", the comma does not match the X, and the count is 1.
    const char* format = "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s";
    for (const std::string& line : kGgaLines) {
        SCOPED_TRACE(line);
        long double t = 0, lat = 0, lon = 0, hdop = 0, alt = 0;
        long quality = 0, sats = 0;
        int expected = 0;
        {
            TCScanner c;
            expected = TCScanner::Count(
                std::sscanf(line.c_str(), format, &t, &lat, &lon, &quality, &sats, &hdop, &alt));
        }
        TGgaFields f;
        ASSERT_EQ(ScanGgaLine(line, f), expected);
        const long double want[] = {t, lat, lon};
        const long double got[] = {f.logTime, f.latitude, f.longitude};
        // sscanf stores only the values it counted, in order, so each field is compared only when
        // the count reaches it. The first three are long doubles and are checked bit for bit.
        for (int i = 0; i < std::min(expected, 3); ++i)
            EXPECT_TRUE(Same(got[i], want[i])) << "value " << i + 1;
        if (expected >= 4) {
            EXPECT_EQ(f.quality, quality);
        }
        if (expected >= 5) {
            EXPECT_EQ(f.satellites, sats);
        }
        if (expected >= 6) {
            EXPECT_TRUE(Same(f.hdop, hdop));
        }
        if (expected >= 7) {
            EXPECT_TRUE(Same(f.altitude, alt));
        }
    }
}

TEST(RawLogLineReaders, GgaHemisphereLettersAreTheFirstOfTheSkippedRuns) {
    TGgaFields f;
    ASSERT_EQ(ScanGgaLine(kGgaLines[1], f), 7);
    EXPECT_EQ(f.latitudeHemisphere, 'S');
    EXPECT_EQ(f.longitudeHemisphere, 'W');
    // With the N/S field empty, the format's comma matches the first comma and %*2s takes ",0".
    // The longitude is then read from 2901.5678 and the hemisphere holds ','.
    ASSERT_EQ(ScanGgaLine(kGgaLines[5], f), 7); // empty N/S field: the run is ",0" of the longitude
    EXPECT_EQ(f.latitudeHemisphere, ',');
}

TEST(RawLogLineReaders, TelegramFormatsAgreeWithTheCScanner) {
    struct Row {
        const char* type;
        const char* format;
        std::string line;
    };
    // Each row pairs a type with the sscanf format the reader should follow for it. "%*s %*s"
    // skips the date and stamp as blank-delimited runs, so an unstamped line loses its whole
    // telegram to the second skip and counts 0.
    const std::vector<Row> rows = {
        {"HXV", "%*s %*s %*8s,%lf", "2024-03-07 094512134 $VNHXV00,12.34,12.61"},
        {"HXV", "%*s %*s %*8s,%lf", "2024-03-07 094512134 $VNHXV,12.34,12.61"}, // address too short
        {"HXV", "%*s %*s %*8s,%lf", "2024-03-07 094512134 $VNHXV00,,12.61"},
        {"DPT", "%*s %*s %*6s,%lf", "2024-03-07 094512134 $SDDPT,7.25,0.5*6B"},
        {"DPT", "%*s %*s %*6s,%lf", "2024-03-07 094512134 $SDDPT, 7.25e0,0.5*6B"},
        {"DPT", "%*s %*s %*6s,%lf", "2024-03-07 094512134 $SDDPT,-0.0,0.5*6B"},
        {"DPT", "%*s %*s %*6s,%lf", "2024-03-07 094512134 $SDDPT,,0.5*6B"},
        {"DPT", "%*s %*s %*6s,%lf", "2024-03-07 094512134"},
        {"DPT", "%*s %*s %*6s,%lf", "094512134 $SDDPT,7.25,0.5*6B"},
        {"DBT", "%*s %*s %*6s,%*lf,%*1s,%lf", "2024-03-07 094512134 $SDDBT,40.8,f,12.44,M,6.80,F*3A"},
        {"DBT", "%*s %*s %*6s,%*lf,%*1s,%lf", "2024-03-07 094512134 $SDDBT,,f,12.44,M,6.80,F*3A"},
        {"DBT", "%*s %*s %*6s,%*lf,%*1s,%lf", "2024-03-07 094512134 $SDDBT,40.8,ft,12.44,M,6.80,F*3A"},
        {"DBT", "%*s %*s %*6s,%*lf,%*1s,%lf", "2024-03-07 094512134 $SDDBT,40.8,f,123456789012345678901,M"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        double want = -1, got = -1;
        int expected = 0;
        {
            TCScanner c;
            expected = TCScanner::Count(std::sscanf(r.line.c_str(), r.format, &want));
        }
        // The reader picks the format from the short type name.
        ASSERT_EQ(ScanTelegramDepth(r.line, r.type, got), expected);
        if (expected == 1) {
            // The values are compared bit for bit, so the -0.0 row must keep its sign.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
        }
    }
    double depth = 0;
    // A type name with blanks, or in lower case, matches no format and yields no depth.
    EXPECT_EQ(ScanTelegramDepth("2024-03-07 094512134 $SDDPT,7.25,0.5", " 3 ", depth), 0);
    EXPECT_EQ(ScanTelegramDepth("2024-03-07 094512134 $SDDPT,7.25,0.5", "dpt", depth), 0);
}

TEST(RawLogLineReaders, OdcFormatAgreesWithTheCScanner) {
    const std::vector<std::string> lines = {
        "M,A,070324,09451240.59.1234N,029.01.5678,E,12.5,0.0",
        "M,A,070324,09451241.00.0001S,129.59.9999,W,3.25",
        "M,A,070324,094512 40.59.1234N,029.01.5678,E,12.5", // blank after the skipped run
        "M,A,070324,094512400.59.1234N,029.01.5678,E,12.5", // three latitude digits
        "M,A,070324,09451240.59.1234N,029.01.5678,,12.5",
        "M,A,070324,09451240.59.1234N,029.01.5678,E,",
        "M,A,070324,09451240.59.1234N,0290.01.5678,E,12.5",
        "M,A,070324,09451240.59.1234N",
        "short",
        "",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        int latD = 0, lonD = 0;
        long double latM = 0, lonM = 0, depth = 0;
        int expected = 0;
        {
            TCScanner c;
            // On the first line, %*17s skips "M,A,070324,094512" and %2d takes 40. The minutes
            // 59.1234 stop at N, %*2s eats "N,", and %3d takes 029, followed by 01.5678, E and the
            // depth 12.5. With three latitude digits, %2d takes 40 and the '.' fails against the
            // third digit, so the count is 1.
            expected = TCScanner::Count(std::sscanf(line.c_str(), "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf", &latD,
                                                    &latM, &lonD, &lonM, &depth));
        }
        TOdcFields f;
        ASSERT_EQ(ScanOdcLine(line, f), expected);
        if (expected >= 1) {
            EXPECT_EQ(f.latitudeDegrees, latD);
        }
        if (expected >= 2) {
            EXPECT_TRUE(Same(f.latitudeMinutes, latM));
        }
        if (expected >= 3) {
            EXPECT_EQ(f.longitudeDegrees, lonD);
        }
        if (expected >= 4) {
            EXPECT_TRUE(Same(f.longitudeMinutes, lonM));
        }
        if (expected >= 5) {
            EXPECT_TRUE(Same(f.depth, depth));
        }
    }
}

TEST(RawLogLineReaders, ProfileFormatsAgreeWithTheCScanner) {
    const std::vector<std::string> lines = {"0\t1485.84",        "12 1485.68", "3   1299.9", "-1 1500", "4",
                                            "Depth SV",          "",           "5\t",        "6 1.5e3", "7 x",
                                            " 8  1485.123456789"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        int d = -7, gotD = -7;
        float v = -7, gotV = -7, onlyV = -7, gotOnlyV = -7;
        int expected = 0, expectedOnly = 0;
        {
            TCScanner c;
            expected = TCScanner::Count(std::sscanf(line.c_str(), "%d %f", &d, &v));
            expectedOnly = TCScanner::Count(std::sscanf(line.c_str(), "%*d %f", &onlyV));
        }
        // ScanProfileLine follows "%d %f". ScanProfileVelocity follows "%*d %f", which skips the
        // depth and stores only the velocity.
        ASSERT_EQ(ScanProfileLine(line, gotD, gotV), expected);
        ASSERT_EQ(ScanProfileVelocity(line, gotOnlyV), expectedOnly);
        if (expected >= 1) {
            EXPECT_EQ(gotD, d);
        }
        if (expected == 2) {
            // The floats are compared exactly, so both sides must round text such as
            // 1485.123456789 to the same single-precision value.
            EXPECT_EQ(gotV, v);
        }
        if (expectedOnly == 1) {
            EXPECT_EQ(gotOnlyV, onlyV);
        }
    }
}

TEST(RawLogLineReaders, LogTimeIsRealMilliseconds) {
    const int64_t day = 86400000;
    int64_t base = 0;
    // Midnight of the reference day is the base. Each row is an offset from it, so no epoch value
    // is written out.
    ASSERT_TRUE(ReadLogTime("2024-03-07 000000000 $GPGGA", base));
    struct Row {
        const char* line;
        bool read;
        int64_t sinceMidnight; // ms after 2024-03-07 00:00
    };
    // 1 March is 6 days before 7 March. 7 March is 66 days after 1 January of leap year 2024, so
    // 2025-01-01 lies 366 − 66 = 300 days on. Out-of-range fields, a day that does not exist, or a
    // stamp that is not exactly nine digits are refused.
    const Row rows[] = {
        {"2024-03-07 094512034 $GPGGA,...", true, 9 * 3600000 + 45 * 60000 + 12034},
        {"  2024-03-07\t235959999", true, day - 1},         // blanks, end of line
        {"2024-03-08 000000000 $SDDPT", true, day},         // next day
        {"2024-03-01 000000000 $SDDPT", true, -6 * day},    // over 29 February
        {"2025-01-01 000000000 x", true, (366 - 66) * day}, // over the year end
        {"2024-03-07 096012034 x", false, 0},               // minute 60
        {"2024-03-07 094560034 x", false, 0},               // second 60
        {"2024-03-07 244512034 x", false, 0},               // hour 24
        {"2023-02-29 094512034 x", false, 0},               // no such day
        {"2024-13-07 094512034 x", false, 0},
        {"2024-03-07 94512034 x", false, 0},   // eight digits
        {"2024-03-07 0945120340 x", false, 0}, // ten digits
        {"2024-03-07 09451203x", false, 0},
        {"07.03.2024 094512034 x", false, 0},
        {"2024-03-07", false, 0},
        {"", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The output is seeded with 42 to show that a refused line leaves it untouched.
        int64_t ms = 42;
        EXPECT_EQ(ReadLogTime(r.line, ms), r.read);
        EXPECT_EQ(ms, r.read ? base + r.sinceMidnight : 42);
    }
}

} // namespace
