/*
 * Checks the RTCM 3 helpers: CRC-24Q, ECEF to geodetic conversion, the plausibility bounds of a
 * station position, message names, base-station scanning in raw chunks, the rule that decides
 * whether a station is new, and the text formatting. The report tests build byte buffers from the
 * rtcmtest frame builders (StationFrame, PlainFrame, ReceiverFrame, Frame and BitWriter). They
 * check BuildRtcmReport line by line, DecodeRtcmBuffer's decoded values, and FormatRtcmReport on
 * hand-filled values. The RtcmReportTest fixture pins the clock and the UTC offset, so the
 * report's header lines are fixed.
 */
#include "positioning/Rtcm3.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace varnel;
using namespace rtcmtest;

namespace {
// Reference points: WGS-84 geodetic to ECEF by GeographicLib's CartConvert (-p 4).
struct RefPoint {
    const char* name;
    // x, y, z are ECEF metres, lat and lon are degrees, and h is the height in metres, as the
    // conversion test compares them.
    double x, y, z, lat, lon, h;
} const kRefPoints[] = {
    {"north and east", 4216249.9107, 2337105.4887, 4162488.8066, 41.0, 29.0, 100.0},
    {"south and west", 1799238.7863, -5011295.0948, -3500621.5712, -33.5, -70.25, 520.5},
};
// Station 7 at the first reference point. FullReport shows the 14 as "ITRF Realization: 2014", the
// three true flags as GPS GLONASS Galileo, and the final 0 as a physical reference station.
const Arp kBase{7, 4216249.9107, 2337105.4887, 4162488.8066, 14, true, true, true, 0};

// The frame is taken by value and bit 4 of the byte at index at is flipped, so the CRC no longer
// matches. The index must lie inside the frame.
QByteArray Corrupt(QByteArray frame, int at) {
    frame[at] = char(frame[at] ^ 0x10);
    return frame;
}
} // namespace

TEST(Rtcm3, Crc24qCheckValue) {
    const char* text = "123456789";
    // The nine ASCII digits give the CRC-24Q check value, which pins both the polynomial and the
    // initial value.
    EXPECT_EQ(Crc24q(reinterpret_cast<const unsigned char*>(text), 9), 0xCDE703u);
    const QByteArray f = StationFrame(kBase);
    const auto* b = reinterpret_cast<const unsigned char*>(f.constData());
    EXPECT_TRUE(RtcmFrameCrcOk(b, f.size(), 0));
    // One byte short, the frame lacks the last CRC byte, so the check fails instead of reading
    // past the given size.
    EXPECT_FALSE(RtcmFrameCrcOk(b, f.size() - 1, 0)) << "frame cut short";
    const QByteArray bad = Corrupt(f, 10);
    EXPECT_FALSE(RtcmFrameCrcOk(reinterpret_cast<const unsigned char*>(bad.constData()), bad.size(), 0));
}

TEST(Rtcm3, ArpToGeodeticAgainstGeographicLib) {
    for (const RefPoint& p : kRefPoints) {
        double lat, lon, h;
        ArpToGeodetic(p.x, p.y, p.z, lat, lon, h);
        // 1e-9 degrees is about 0.1 mm of latitude (111 km per degree), the same size as the
        // reference's rounding.
        EXPECT_NEAR(lat, p.lat, 1e-9) << p.name; // degrees
        EXPECT_NEAR(lon, p.lon, 1e-9) << p.name;
        EXPECT_NEAR(h, p.h, 1e-3) << p.name; // metres (the reference is rounded to 0.1 mm)
    }
}

TEST(Rtcm3, MagnitudeBoundsAreExclusive) {
    // The distance from the Earth's centre must lie strictly between 6,000 km and 7,000 km: the
    // limits themselves fail. A negative component counts by its size, and the origin fails.
    EXPECT_FALSE(ArpMagnitudeValid(6000000.0, 0, 0));
    EXPECT_TRUE(ArpMagnitudeValid(6000000.0001, 0, 0));
    EXPECT_TRUE(ArpMagnitudeValid(0, 0, -6999999.9));
    EXPECT_FALSE(ArpMagnitudeValid(0, 7000000.0, 0));
    EXPECT_FALSE(ArpMagnitudeValid(0, 0, 0));
}

TEST(Rtcm3, MessageNames) {
    const std::pair<int, const char*> cases[] = {
        {1004, "GPS L1/L2 Extended Observations"},
        {1006, "Station ARP with Height"},
        {1008, "Antenna Descriptor & Serial"},
        {1033, "Receiver & Antenna Descriptors"},
        {1074, "GPS MSM4"},
        {1077, "GPS MSM7 (Full GPS)"},
        {1087, "GLONASS MSM7 (Full GLONASS)"},
        {1097, "Galileo MSM7 (Full Galileo)"},
        {1103, "SBAS MSM3"},
        {1107, "SBAS MSM7"},
        {1117, "QZSS MSM7"},
        {1127, "BeiDou MSM7 (Full BeiDou)"},
        {1137, "NavIC MSM7"},
        {1230, "GLONASS Code-Phase Biases"},
        {4073, "u-blox Proprietary"},
        {1078, "Unknown"},
        {1070, "Unknown"},
        {999, "Unknown"},
    };
    // The message number is streamed on failure, so a failing case names itself. 1078 and 1070 are
    // gaps inside the named number blocks, and they get "Unknown" like 999.
    for (const auto& [number, name] : cases)
        EXPECT_EQ(RtcmMessageName(number), QString::fromLatin1(name)) << number;
}

TEST(Rtcm3, BaseStationsInAChunk) {
    const QByteArray good = StationFrame(kBase);
    struct Case {
        const char* name;
        QByteArray chunk;
        size_t found;
    } cases[] = {
        {"one 1005 among other frames", PlainFrame(1004, 30) + good + PlainFrame(1033, 5), 1},
        {"1006 with antenna height", StationFrame(kBase, 1006, 1.5), 1},
        // Mended: a frame whose CRC-24Q is wrong never gives a base station.
        {"corrupted coordinate byte", Corrupt(good, 12), 0},
        {"corrupted CRC byte", Corrupt(good, good.size() - 1), 0},
        {"frame cut at the chunk end", good.left(good.size() - 1), 0},
        {"implausible position", StationFrame(Arp{7, 100.0, 200.0, 300.0}), 0},
        {"two stations back to back", good + StationFrame(Arp{8, 1799238.7863, -5011295.0948, -3500621.5712}),
         2},
        {"payload below 19 bytes", PlainFrame(1005, 18), 0},
    };
    // Only the count is checked here. The "payload below 19 bytes" case shows that a 1005 payload
    // needs at least 19 bytes, and the "implausible position" case fails the 6,000 km lower bound.
    for (const Case& c : cases)
        EXPECT_EQ(ScanBaseStations(c.chunk.constData(), c.chunk.size()).size(), c.found) << c.name;

    // A valid frame decodes to the first reference point, 41° N 29° E at 100 m.
    const auto found = ScanBaseStations(good.constData(), good.size());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].stationId, 7);
    EXPECT_NEAR(found[0].latitude, 41.0, 1e-9);
    EXPECT_NEAR(found[0].longitude, 29.0, 1e-9);
    EXPECT_NEAR(found[0].height, 100.0, 1e-3);
}

TEST(Rtcm3, NewStationRule) {
    const TBaseStation s{7, 41.0, 29.0, 100.0};
    TLastBaseStation last;
    // A fresh TLastBaseStation has nothing stored, so any station counts as new until Store.
    EXPECT_TRUE(last.IsNew(s, false)) << "the first station after start";
    last.Store(s);
    EXPECT_FALSE(last.IsNew(s, false)) << "same station, same place";
    // The tolerance lies between 0.000009 and 0.00002 degrees and applies to latitude and
    // longitude alike. A different id is new even at the same place.
    EXPECT_FALSE(last.IsNew({7, 41.000009, 29.0, 0}, false)) << "moved within the tolerance";
    EXPECT_TRUE(last.IsNew({7, 41.00002, 29.0, 0}, false));
    EXPECT_TRUE(last.IsNew({7, 41.0, 28.99998, 0}, false));
    EXPECT_TRUE(last.IsNew({8, 41.0, 29.0, 0}, false));
    TLastBaseStation zero;
    zero.LastBaseStationId = 7;
    // With a default-built stored position, the second argument decides the case: false treats the
    // stored 0,0 with the same id as a real station, and true treats it as none.
    EXPECT_FALSE(zero.IsNew({7, 0.0, 0.0, 0}, false));
    EXPECT_TRUE(zero.IsNew({7, 0.0, 0.0, 0}, true)) << "the report counts a stored 0,0 as none";
}

TEST(Rtcm3, BaseStationTexts) {
    const TBaseStation s{7, 41.123456789, -29.5, 100.456};
    // Latitude and longitude are rounded to 8 decimals (41.123456789 gives 41.12345679) and the
    // height to 2 (100.456 gives 100.46). In the event line the time is written as hhmmss followed
    // by "000", so 14:35:12.345 becomes 143512000.
    EXPECT_EQ(BaseStationText(s), "7: 41.12345679, -29.50000000, 100.46m");
    EXPECT_EQ(BaseStationEventLine(s, QDateTime(QDate(2024, 5, 1), QTime(14, 35, 12, 345))),
              "Auto Event:\t2024-05-01 143512000\tNTRIP Base Station #7: 41.12345679, -29.50000000, 100.46m");
}

TEST(Rtcm3, TimeZoneTexts) {
    // The minutes become hours and minutes: 330 is 5 h 30 and gives "+05:30", -210 gives "-03:30",
    // and 0 takes a plus sign.
    EXPECT_EQ(TimeZoneText(180), "GMT+03:00");
    EXPECT_EQ(TimeZoneText(-300), "GMT-05:00");
    EXPECT_EQ(TimeZoneText(0), "GMT+00:00");
    EXPECT_EQ(TimeZoneText(330), "GMT+05:30");
    EXPECT_EQ(TimeZoneText(-210), "GMT-03:30");
}

class RtcmReportTest : public ::testing::Test {
  protected:
    TRtcmReportInput input;
    void SetUp() override {
        // With now at 09:05:07 and an offset of +180 minutes, the second report line is
        // "2024-05-01 09:05:07 GMT+03:00" in every fixture test.
        input.now = QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7));
        input.utcOffsetMinutes = 180;
    }
    // Builds the full report and keeps only its text lines.
    QStringList Lines() { return BuildRtcmReport(input).lines; }
};

TEST_F(RtcmReportTest, FullReport) {
    // Vessel 30 km due south of the base (haversine on 6371 km).
    double baseLat, baseLon, baseH;
    ArpToGeodetic(kBase.x, kBase.y, kBase.z, baseLat, baseLon, baseH);
    // 30000 / 6371000 = 0.0047088 rad, which is 0.26980°, so 41 − 0.26980 gives the expected
    // 40.73020352. Its 0.73020352° × 60 = 43.8122 minutes gives the GGA text "4043.8122 N".
    input.vesselLatitude = baseLat - 30000.0 / 6371000.0 * 180.0 / M_PI;
    input.vesselLongitude = baseLon;
    input.vesselAltitude = 12.34;
    // The two leading bytes are no frame and are not counted, so the seven frames give "Total: 7".
    // The report lists message numbers in ascending order. The 30 km distance is over 20 km, so
    // the NOTE line appears, and the bearing is 0.0 because the base lies due north. Altitude
    // 12.34 prints with one decimal and the antenna height 1.5 with four.
    input.buffer = QByteArray("\x01\x02", 2) + StationFrame(kBase, 1006, 1.5) +
                   ReceiverFrame(7, "TRM59800.00 SCIS", 3, "5000123", "TRIMBLE NETR9", "5.45", "R9-42") +
                   PlainFrame(1077, 12) + PlainFrame(1087, 12) + PlainFrame(1074, 12) + PlainFrame(999, 4) +
                   PlainFrame(4072, 9); // the last frame ends exactly at the end of the buffer
    const QStringList expected = {
        "Varnel Sondara - RTCM Message Parser v1.0",
        "2024-05-01 09:05:07 GMT+03:00",
        QString("Buffer size: %1 bytes").arg(input.buffer.size()),
        QString(48, '='),
        "",
        "ANTENNA REFERENCE POINT (ARP)",
        QString(29, '-'),
        "Station ID: 7",
        "ITRF Realization: 2014",
        "Station Systems: GPS GLONASS Galileo",
        "Reference Station: Physical (not virtual)",
        "",
        "ECEF Coordinates:",
        "  X: 4216249.9107 m",
        "  Y: 2337105.4887 m",
        "  Z: 4162488.8066 m",
        "",
        "Geographic Coordinates (WGS84):",
        "  Latitude:  41.00000000 deg",
        "  Longitude: 29.00000000 deg",
        "  Altitude:  100.000 m",
        "",
        "Antenna Height (ARP to marker): 1.5000 m",
        "",
        "ANTENNA DESCRIPTOR",
        QString(18, '-'),
        "Antenna Type: TRM59800.00 SCIS",
        "Antenna Serial: 5000123",
        "Setup ID: 3",
        "",
        "RECEIVER & ANTENNA DESCRIPTORS",
        QString(30, '-'),
        "Receiver Type: TRIMBLE NETR9",
        "Receiver Firmware: 5.45",
        "Receiver Serial: R9-42",
        "",
        "SIGNALS AVAILABLE",
        QString(17, '-'),
        "GPS: L1 L2 L5",
        "GLONASS: G1 G2",
        "",
        "VESSEL POSITION (sent to VRS)",
        QString(29, '-'),
        "  Latitude:  40.73020352 deg",
        "  Longitude: 29.00000000 deg",
        "  Altitude:  12.3 m",
        "  Manual Position: No",
        "  GGA Lat: 4043.8122 N",
        "  GGA Lon: 02900.0000 E",
        "",
        "DISTANCE TO BASE STATION",
        QString(24, '-'),
        "",
        "Distance to Base: 30.00 km",
        "Bearing to Base: 0.0 deg",
        "",
        "NOTE: Distance > 20 km - Consider using closer base station",
        "",
        "RTCM MESSAGES RECEIVED",
        QString(22, '-'),
        "  999 - Unknown (x1)",
        "  1006 - Station ARP with Height (x1)",
        "  1033 - Receiver & Antenna Descriptors (x1)",
        "  1074 - GPS MSM4 (x1)",
        "  1077 - GPS MSM7 (Full GPS) (x1)",
        "  1087 - GLONASS MSM7 (Full GLONASS) (x1)",
        "  4072 - u-blox Proprietary (x1)",
        "",
        QString(48, '='),
        "Total: 7 RTCM messages parsed",
    };
    const TRtcmReport report = BuildRtcmReport(input);
    // The sizes are compared first, with the whole report dumped on failure, so the per-line loop
    // below never indexes past either list.
    ASSERT_EQ(report.lines.size(), expected.size()) << report.lines.join('\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(report.lines[i], expected[i]) << "line " << i;
    EXPECT_TRUE(report.positionValid);
    EXPECT_EQ(report.station.stationId, 7);
}

TEST_F(RtcmReportTest, DistanceLinesByRange) {
    double baseLat, baseLon, baseH;
    ArpToGeodetic(kBase.x, kBase.y, kBase.z, baseLat, baseLon, baseH);
    input.buffer = StationFrame(kBase);
    struct Case {
        double metresSouth;
        const char* distance;
        const char* warning;
    } cases[] = {
        {500, "Distance to Base: 500.0 m", nullptr},
        {19000, "Distance to Base: 19.00 km", nullptr},
        {40000, "Distance to Base: 40.00 km", "WARNING: Distance > 35 km - RTK accuracy may be degraded!"},
    };
    for (const Case& c : cases) {
        // The same due-south offset as in FullReport. Distances under 1 km print in metres with
        // one decimal, and longer ones in km with two.
        input.vesselLatitude = baseLat - c.metresSouth / 6371000.0 * 180.0 / M_PI;
        input.vesselLongitude = baseLon;
        const QStringList lines = Lines();
        EXPECT_TRUE(lines.contains(c.distance)) << c.distance;
        // With no expected warning, the check looks for a line that is exactly "-" and expects
        // none. A warning appears only above 35 km.
        EXPECT_EQ(lines.contains(c.warning ? c.warning : "-"), c.warning != nullptr) << c.distance;
        // The 20 km NOTE must not appear for any distance below 20 km.
        EXPECT_FALSE(lines.filter("NOTE:").size() && c.metresSouth < 20000) << c.distance;
    }
    // A vessel at 0,0 counts as having no position, so the distance section prints its notice
    // instead.
    input.vesselLatitude = input.vesselLongitude = 0;
    EXPECT_TRUE(Lines().contains("(Vessel position not available - cannot calculate distance)"));
}

TEST_F(RtcmReportTest, ObservationsOnly) {
    input.buffer = PlainFrame(1004, 20) + PlainFrame(1012, 20) + PlainFrame(1097, 20) + PlainFrame(1127, 20) +
                   PlainFrame(1117, 20) + PlainFrame(1107, 20) + PlainFrame(1137, 20);
    input.vesselLatitude = 41.0;
    const QStringList lines = Lines();
    // With no station frame, the ARP section still prints its title and rule line, and the signals
    // section follows right after its empty line.
    const qsizetype station = lines.indexOf("ANTENNA REFERENCE POINT (ARP)");
    ASSERT_GE(station, 0);
    EXPECT_EQ(lines.mid(station + 2, 3), (QStringList{"", "SIGNALS AVAILABLE", QString(17, '-')}));
    // Signal lines come in this fixed order. 1004 alone gives only "GPS: L1 L2", while QZSS, SBAS
    // and NavIC list no bands.
    EXPECT_EQ(lines.mid(station + 5, 7), (QStringList{"GPS: L1 L2", "GLONASS: G1 G2", "Galileo: E1 E5",
                                                      "BeiDou: B1 B2", "QZSS", "SBAS", "NavIC/IRNSS"}));
    // A vessel latitude is set, but without a plausible station position neither the vessel
    // section nor the distance section is written.
    EXPECT_FALSE(lines.contains("VESSEL POSITION (sent to VRS)"));
    EXPECT_FALSE(lines.contains("DISTANCE TO BASE STATION"));
    EXPECT_EQ(lines.last(), "Total: 7 RTCM messages parsed");
}

TEST_F(RtcmReportTest, ImplausiblePositionWarnsAboveTheStationSection) {
    input.buffer = StationFrame(Arp{5, 10.0, 20.0, 30.0});
    input.vesselLatitude = 41.0;
    const TRtcmReport report = BuildRtcmReport(input);
    EXPECT_FALSE(report.positionValid);
    EXPECT_EQ(report.lines[5], "  WARNING: ECEF magnitude invalid - parsing may be incorrect!");
    EXPECT_EQ(report.lines[6], "ANTENNA REFERENCE POINT (ARP)");
    EXPECT_FALSE(report.lines.contains("ECEF Coordinates:"));
    EXPECT_FALSE(report.lines.contains("VESSEL POSITION (sent to VRS)"));
}

TEST_F(RtcmReportTest, FramesAcrossTheBufferAndMalformedDescriptors) {
    const QByteArray station = StationFrame(kBase, 1006, 0);
    // A frame split by the end of the buffer is not counted; a 1006 of 20 payload bytes has no height.
    QByteArray shortHeight = StationFrame(kBase, 1005);
    // The CRC bytes are not rewritten.
    shortHeight[2] = char(20); // length 20, one more payload byte
    shortHeight.insert(3 + 19, '\0');
    // The high nibble of byte 4 holds the low four bits of the 12-bit message number. 1005 and
    // 1006 share their upper eight bits, so writing 1006 & 0xF there turns the frame into a 1006.
    shortHeight[4] = char((1006 & 0xF) << 4 | (shortHeight[4] & 0x0F));
    // 1008 with a descriptor count of 32: the text is not read.
    rtcmtest::BitWriter w;
    w.Put(1008, 12);
    w.Put(7, 12);
    w.Put(32, 8);
    // 34 characters give the payload room for the 32 the count announces.
    for (int i = 0; i < 34; ++i)
        w.Put('A', 8);
    // Cutting two bytes leaves the last frame without its full CRC, so only the first two frames
    // count.
    input.buffer = shortHeight + Frame(w.Bytes()) + station.left(station.size() - 2);
    const QStringList lines = Lines();
    EXPECT_EQ(lines.last(), "Total: 2 RTCM messages parsed");
    // The 20-byte 1006 is too short for the antenna height, and the 1008 with count 32 adds no
    // descriptor section.
    EXPECT_FALSE(lines.filter("Antenna Height").size());
    EXPECT_FALSE(lines.contains("ANTENNA DESCRIPTOR"));
}

// Descriptor frames too short for their fields are counted but not decoded. A payload of length 0
// whose CRC bytes read as 1007 made the report read the descriptor count one byte past the buffer;
// the station id of these frames came from their CRC bytes. Each buffer is allocated to its exact
// size, so AddressSanitizer sees a read beyond it.
TEST_F(RtcmReportTest, DescriptorFramesTooShortForTheirFieldsAreSkipped) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"1007, length 0", {0xD3, 0x00, 0x00, 0x3E, 0xF0, 0x00}},
        {"1007, length 0, id 291 in the CRC", {0xD3, 0x00, 0x00, 0x3E, 0xF1, 0x23}},
        {"1008, length 0", {0xD3, 0x00, 0x00, 0x3F, 0x01, 0x23}},
        {"1007, length 1", {0xD3, 0x00, 0x01, 0x3E, 0xF1, 0x23, 0x00}},
        {"1008, length 3, no count byte", {0xD3, 0x00, 0x03, 0x3F, 0x01, 0x23, 0x00, 0x00, 0x00}},
        {"1033, length 2", {0xD3, 0x00, 0x02, 0x40, 0x91, 0x23, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        // input.buffer wraps exact's storage without copying it, so Lines must run while exact is
        // still alive in this iteration.
        const std::vector<char> exact(c.bytes.begin(), c.bytes.end());
        input.buffer = QByteArray::fromRawData(exact.data(), static_cast<qsizetype>(exact.size()));
        const QStringList lines = Lines();
        // Each short frame still counts as one message, but none of them adds a station id or
        // antenna text.
        EXPECT_EQ(lines.last(), "Total: 1 RTCM messages parsed") << c.what;
        EXPECT_TRUE(lines.filter("Station ID").isEmpty()) << c.what;
        EXPECT_TRUE(lines.filter("Antenna Type").isEmpty() && lines.filter("Antenna Serial").isEmpty())
            << c.what;
    }
}

// The decoded values of a buffer, without the report text: a later frame overwrites the station's
// fields, but only a plausible point replaces the position.
TEST(RtcmDecoding, ValuesOfKnownFrames) {
    // The counts show that ReceiverFrame is a single 1033 frame carrying both the antenna and the
    // receiver descriptors. The last station frame has 1005 as its number, id 9 and an implausible
    // point.
    const QByteArray buffer =
        QByteArray("\x01\x02", 2) + StationFrame(kBase, 1006, 1.5) +
        ReceiverFrame(7, "TRM59800.00 SCIS", 3, "5000123", "TRIMBLE NETR9", "5.45", "R9-42") +
        PlainFrame(1077, 12) + PlainFrame(1012, 12) + PlainFrame(1077, 12) +
        StationFrame(Arp{9, 10.0, 20.0, 30.0, 20, false, true, false, 1});
    const TRtcmDecoded d = DecodeRtcmBuffer(buffer);
    EXPECT_EQ(d.bufferSize, buffer.size());
    // Six frames: the two leading bytes are not counted.
    EXPECT_EQ(d.total, 6);
    EXPECT_EQ(d.counts, (std::map<int, int>{{1005, 1}, {1006, 1}, {1012, 1}, {1033, 1}, {1077, 2}}));
    // The last station frame (id 9, implausible) sets the station's fields and is counted as invalid.
    EXPECT_EQ(d.stationId, 9);
    EXPECT_EQ(d.itrfYear, 20);
    EXPECT_EQ(std::tuple(d.gps, d.glonass, d.galileo), std::tuple(false, true, false));
    EXPECT_EQ(d.referenceStation, 1);
    EXPECT_EQ(d.invalidPositions, 1);
    // The position stays the one of station 7.
    ASSERT_TRUE(d.positionValid);
    // Coordinates come in 0.1 mm steps, so 1e-4 m allows one step of error.
    EXPECT_NEAR(d.x, kBase.x, 1e-4); // metres, 0.1 mm steps
    EXPECT_NEAR(d.y, kBase.y, 1e-4);
    EXPECT_NEAR(d.z, kBase.z, 1e-4);
    EXPECT_EQ(d.station.stationId, 7);
    EXPECT_NEAR(d.station.latitude, 41.0, 1e-9);
    EXPECT_NEAR(d.station.longitude, 29.0, 1e-9);
    EXPECT_NEAR(d.station.height, 100.0, 1e-3);
    EXPECT_NEAR(d.antennaHeight, 1.5, 1e-9);
    EXPECT_EQ(d.setupId, 3);
    EXPECT_EQ(d.antennaType, "TRM59800.00 SCIS");
    EXPECT_EQ(d.antennaSerial, "5000123");
    EXPECT_EQ(d.receiverType, "TRIMBLE NETR9");
    EXPECT_EQ(d.receiverFirmware, "5.45");
    EXPECT_EQ(d.receiverSerial, "R9-42");
    const TRtcmSignals& s = d.carried;
    // The 1077 and 1012 frames set these bands, and none of the other systems appears.
    EXPECT_TRUE(s.l1 && s.l2 && s.l5 && s.g1 && s.g2);
    EXPECT_FALSE(s.e1 || s.e5 || s.b1 || s.b2 || s.qzss || s.sbas || s.navic);

    // Two bytes cannot hold a frame, so nothing is counted and referenceStation keeps its initial
    // -1.
    const TRtcmDecoded none = DecodeRtcmBuffer(QByteArray("\xD3\x00", 2));
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.referenceStation, -1);
    EXPECT_FALSE(none.positionValid);
    EXPECT_FALSE(none.carried.Any());
}

// The report is written from the decoded values alone: one warning per implausible point, above the
// station section.
TEST_F(RtcmReportTest, FormattedFromDecodedValues) {
    TRtcmDecoded d;
    d.bufferSize = 123;
    // Each counted implausible point adds its own warning line, so 2 gives two lines.
    d.invalidPositions = 2;
    d.carried.sbas = true;
    d.counts = {{1005, 2}};
    d.total = 2;
    const QStringList lines = FormatRtcmReport(d, input).lines;
    const QString warning = "  WARNING: ECEF magnitude invalid - parsing may be incorrect!";
    // positionValid stays false by default, so the ARP section holds only its title, its rule and
    // an empty line, and the default station id 0 is not printed.
    EXPECT_EQ(lines.mid(2, 8), (QStringList{"Buffer size: 123 bytes", QString(48, '='), "", warning, warning,
                                            "ANTENNA REFERENCE POINT (ARP)", QString(29, '-'), ""}));
    EXPECT_TRUE(lines.contains("SBAS"));
    EXPECT_FALSE(lines.contains("Station ID: 0"));
    // 1005 is named in the message list even though no frame is decoded.
    EXPECT_TRUE(lines.contains("  1005 - Station ARP (Antenna Reference Point) (x2)"));
    EXPECT_EQ(lines.last(), "Total: 2 RTCM messages parsed");
}
