/*
 * Decodes RTCM 3 frames. Each frame is a 0xD3 byte, a 10-bit payload length, the payload (whose
 * first 12 bits are the message number) and a 24-bit CRC. ScanBaseStations picks out CRC-checked
 * 1005/1006 station positions and turns their ECEF coordinates into latitude, longitude and
 * height, and TLastBaseStation decides whether a found station differs from the stored one.
 * DecodeRtcmBuffer walks a whole buffer, without testing the CRC, and gathers message counts,
 * station, antenna and receiver descriptors and the signals carried. FormatRtcmReport turns that
 * result and the vessel position into report lines, and BuildRtcmReport chains the two.
 */
#include "positioning/Rtcm3.h"

#include "platform/AnsiText.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"
#include "positioning/VarnelNTRIPClient.h"

#include <cmath>
#include <map>

namespace varnel {

namespace {

using Bytes = const unsigned char*;

// The length is the low 2 bits of byte 1 and all of byte 2, so 0..1023, and the 6 bits above it
// are ignored; for example D3 00 13 gives 19.
int PayloadLength(Bytes frame) {
    return ((frame[1] & 3) << 8) | frame[2];
}
// Takes the first 12 bits of the payload; for example 3E D0 gives 0x3ED = 1005.
int MessageNumber(Bytes payload) {
    return (payload[0] << 4) | (payload[1] >> 4);
}
// Takes the 12 bits after the message number: the low nibble of byte 1, then byte 2.
int StationId(Bytes payload) {
    return ((payload[1] & 0x0F) << 8) | payload[2];
}

// 38-bit two's complement: the signed low 6 bits of `top`, then 32 bits big-endian, in 0.0001 m.
double Coordinate38(Bytes top) {
    // Bit 0x20 of the top six is the sign, so 0x3F becomes -1 after the subtraction.
    std::int64_t high = top[0] & 0x3F;
    if (high & 0x20) high -= 0x40;
    const std::uint32_t low = (std::uint32_t(top[1]) << 24) | (std::uint32_t(top[2]) << 16) |
                              (std::uint32_t(top[3]) << 8) | std::uint32_t(top[4]);
    // For example, high -1 and low 0xFFFFFFFF give -1, which is -0.0001 m.
    return static_cast<double>(high * 4294967296LL + low) * 0.0001;
}

// Fields of a station position message as unpacked by DecodeArp; x, y and z are ECEF metres.
struct TArp {
    int stationId = 0;
    int itrfYear = 0;
    bool gps = false, glonass = false, galileo = false;
    int referenceStation = 0;
    double x = 0, y = 0, z = 0;
};

// Payload of a 1005/1006 message (at least 19 bytes).
TArp DecodeArp(Bytes p) {
    TArp a;
    a.stationId = StationId(p);
    // Byte 3 holds the ITRF year in its upper 6 bits, then the GPS and GLONASS bits. Byte 4 holds
    // Galileo and the reference-station bit in its top two bits. Coordinate38 keeps only the low 6
    // bits of its first byte, so p[4], p[9] and p[14] each share their top bits with other fields.
    // Z ends at byte 18, hence the 19-byte minimum.
    a.itrfYear = p[3] >> 2;
    a.gps = p[3] & 2;
    a.glonass = p[3] & 1;
    a.galileo = p[4] & 0x80;
    a.referenceStation = (p[4] >> 6) & 1;
    a.x = Coordinate38(p + 4);
    a.y = Coordinate38(p + 9);
    a.z = Coordinate38(p + 14);
    return a;
}

QString Chars(Bytes p, int n) {
    return AnsiToString(QByteArrayView(reinterpret_cast<const char*>(p), n));
}

} // namespace

// Bitwise CRC-24 with polynomial 0x1864CFB, starting value 0 and no final exclusive or. Each byte
// enters the top of the 24-bit register and is shifted out over 8 steps, and a carry into bit 24
// is reduced by the polynomial.
std::uint32_t Crc24q(const unsigned char* data, std::size_t n) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= std::uint32_t(data[i]) << 16;
        for (int b = 0; b < 8; ++b) {
            crc <<= 1;
            if (crc & 0x1000000) crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

// i is the offset of the 0xD3 byte. The CRC covers the 3 header bytes and the payload and is
// stored big-endian right after them; for example, with l = 19 the frame spans 25 bytes and the
// CRC sits at i+22..i+24.
bool RtcmFrameCrcOk(const unsigned char* data, std::size_t n, std::size_t i) {
    if (i + 3 > n) return false;
    const std::size_t l = PayloadLength(data + i);
    if (i + l + 6 > n) return false;
    const unsigned char* c = data + i + 3 + l;
    const std::uint32_t stored = (std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2];
    return Crc24q(data + i, l + 3) == stored;
}

// Converts WGS84 ECEF to geodetic by fixed-point iteration of the latitude, 10 rounds starting
// from the estimate for zero height. The height is the distance along the normal minus the
// prime-vertical radius n, and the angles come out in degrees.
void ArpToGeodetic(double x, double y, double z, double& latitude, double& longitude, double& height) {
    const double a = 6378137.0;
    const double f = 1.0 / 298.257223563;
    const double e2 = 2 * f - f * f;
    const double p = std::sqrt(x * x + y * y);
    longitude = std::atan2(y, x);
    double phi = std::atan2(z, (1 - e2) * p);
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(phi);
        const double n = a / std::sqrt(1 - e2 * s * s);
        phi = std::atan2(z + e2 * n * s, p);
    }
    const double s = std::sin(phi);
    const double n = a / std::sqrt(1 - e2 * s * s);
    height = p / std::cos(phi) - n;
    latitude = phi * 180.0 / kPiDouble;
    longitude = longitude * 180.0 / kPiDouble;
}

// Accepts only a distance from the Earth's centre between 6000 and 7000 km, which rejects a zero
// position and coordinates far off the Earth's surface.
bool ArpMagnitudeValid(double x, double y, double z) {
    const double r = std::sqrt(x * x + y * y + z * z);
    return r > 6000000.0 && r < 7000000.0;
}

QString RtcmMessageName(int number) {
    switch (number) {
    case 1001:
        return QStringLiteral("GPS L1 Observations");
    case 1002:
        return QStringLiteral("GPS L1 Extended Observations");
    case 1003:
        return QStringLiteral("GPS L1/L2 Observations");
    case 1004:
        return QStringLiteral("GPS L1/L2 Extended Observations");
    case 1005:
        return QStringLiteral("Station ARP (Antenna Reference Point)");
    case 1006:
        return QStringLiteral("Station ARP with Height");
    case 1007:
        return QStringLiteral("Antenna Descriptor");
    case 1008:
        return QStringLiteral("Antenna Descriptor & Serial");
    case 1009:
        return QStringLiteral("GLONASS L1 Observations");
    case 1010:
        return QStringLiteral("GLONASS L1 Extended Observations");
    case 1011:
        return QStringLiteral("GLONASS L1/L2 Observations");
    case 1012:
        return QStringLiteral("GLONASS L1/L2 Extended Observations");
    case 1013:
        return QStringLiteral("System Parameters");
    case 1019:
        return QStringLiteral("GPS Ephemeris");
    case 1020:
        return QStringLiteral("GLONASS Ephemeris");
    case 1029:
        return QStringLiteral("Text String (Unicode)");
    case 1030:
        return QStringLiteral("GPS Network RTK Residual");
    case 1031:
        return QStringLiteral("GLONASS Network RTK Residual");
    case 1032:
        return QStringLiteral("Physical Reference Station Position");
    case 1033:
        return QStringLiteral("Receiver & Antenna Descriptors");
    case 1230:
        return QStringLiteral("GLONASS Code-Phase Biases");
    case 4072:
    case 4073:
        return QStringLiteral("u-blox Proprietary");
    default:
        break;
    }
    static const char* const systems[] = {"GPS", "GLONASS", "Galileo", "SBAS", "QZSS", "BeiDou", "NavIC"};
    // Numbers 1071..1137 fall into decades by system in the order of systems[], and the last digit
    // is the MSM level. For example, 1127 gives range 5 and digit 7, "BeiDou MSM7 (Full BeiDou)",
    // while 1130 has digit 0 and stays "Unknown".
    if (number >= 1071 && number <= 1137) {
        const int range = (number - 1071) / 10;
        const int digit = number % 10;
        if (digit >= 1 && digit <= 7) {
            const QString system = QString::fromLatin1(systems[range]);
            QString name = system + QStringLiteral(" MSM") + QString::number(digit);
            if (digit == 7 && (range == 0 || range == 1 || range == 2 || range == 5))
                name += QStringLiteral(" (Full ") + system + QLatin1Char(')');
            return name;
        }
    }
    return QStringLiteral("Unknown");
}

// Every offset is tried instead of jumping from frame to frame, so a 0xD3 inside a payload is
// tested too; its CRC check then fails. A buffer of 5 bytes or fewer gives nothing, and a station
// sent several times appears once per frame.
std::vector<TBaseStation> ScanBaseStations(const char* data, qsizetype n) {
    std::vector<TBaseStation> found;
    const Bytes b = reinterpret_cast<Bytes>(data);
    for (qsizetype i = 0; i < n - 5; ++i) {
        if (b[i] != 0xD3) continue;
        const int l = PayloadLength(b + i);
        // The whole frame of l+6 bytes must lie in the buffer, and a payload under 19 bytes cannot
        // hold the station position.
        if (i + l + 6 > n || l < 19) continue;
        const int number = MessageNumber(b + i + 3);
        if (number != 1005 && number != 1006) continue;
        if (!RtcmFrameCrcOk(b, static_cast<std::size_t>(n), static_cast<std::size_t>(i)))
            continue; // a corrupted frame never gives a position
        const TArp a = DecodeArp(b + i + 3);
        if (!ArpMagnitudeValid(a.x, a.y, a.z)) continue;
        TBaseStation s;
        s.stationId = a.stationId;
        ArpToGeodetic(a.x, a.y, a.z, s.latitude, s.longitude, s.height);
        found.push_back(s);
    }
    return found;
}

bool TLastBaseStation::IsNew(const TBaseStation& s, bool zeroIsNew) const {
    return s.stationId != LastBaseStationId || std::fabs(s.latitude - LastBaseLatitude) > 0.00001 ||
           std::fabs(s.longitude - LastBaseLongitude) > 0.00001 ||
           (zeroIsNew && LastBaseLatitude == 0 && LastBaseLongitude == 0);
}

void TLastBaseStation::Store(const TBaseStation& s) {
    LastBaseStationId = s.stationId;
    LastBaseLatitude = s.latitude;
    LastBaseLongitude = s.longitude;
    LastBaseHeight = s.height;
}

QString BaseStationText(const TBaseStation& s) {
    return QString::number(s.stationId) + QStringLiteral(": ") + FixedQText(s.latitude, 8, 12) +
           QStringLiteral(", ") + FixedQText(s.longitude, 8, 12) + QStringLiteral(", ") +
           FixedQText(s.height, 2, 10) + QLatin1Char('m');
}

// The time is written as yyyy-MM-dd HHmmss followed by a literal "000", separated by tabs from the
// label and the station text.
QString BaseStationEventLine(const TBaseStation& s, const QDateTime& now) {
    return QStringLiteral("Auto Event:\t") + now.toString(QStringLiteral("yyyy-MM-dd HHmmss")) +
           QStringLiteral("000\tNTRIP Base Station #") + BaseStationText(s);
}

// For example, 330 gives "GMT+05:30" and -330 gives h = -5, which "%03d" writes as "-05" with its
// sign, so the result is "GMT-05:30".
QString TimeZoneText(int offsetMinutes) {
    const int h = offsetMinutes / 60;
    const int mm = std::abs(offsetMinutes) % 60;
    if (offsetMinutes >= 0) return QString::asprintf("GMT+%02d:%02d", h, mm);
    return QString::asprintf("GMT%03d:%02d", h, mm);
}

bool TRtcmSignals::Any() const {
    return l1 || l2 || l5 || g1 || g2 || e1 || e5 || b1 || b2 || qzss || sbas || navic;
}

// Frames are walked in order. A byte that is not 0xD3, or a frame running past the end, advances
// one byte. A later message overwrites the fields an earlier one set, so the last frame of each
// kind wins.
TRtcmDecoded DecodeRtcmBuffer(const QByteArray& buffer) {
    TRtcmDecoded d;
    d.bufferSize = buffer.size();
    TRtcmSignals& s = d.carried;
    const Bytes b = reinterpret_cast<Bytes>(buffer.constData());
    const qsizetype len = buffer.size();
    qsizetype i = 0;
    while (i < len - 5) {
        if (b[i] != 0xD3) {
            ++i;
            continue;
        }
        const int l = PayloadLength(b + i);
        if (i + l + 6 > len) {
            ++i;
            continue;
        }
        const Bytes p = b + i + 3;
        const int number = MessageNumber(p);
        // Every complete frame is counted, whatever its number.
        ++d.counts[number];
        ++d.total;
        if ((number == 1005 || number == 1006) && l >= 19) {
            const TArp a = DecodeArp(p);
            d.stationId = a.stationId;
            d.itrfYear = a.itrfYear;
            d.gps = a.gps;
            d.glonass = a.glonass;
            d.galileo = a.galileo;
            d.referenceStation = a.referenceStation;
            // A frame that fails the magnitude check keeps its identity fields but adds a report
            // warning instead of a position.
            if (ArpMagnitudeValid(a.x, a.y, a.z)) {
                d.x = a.x;
                d.y = a.y;
                d.z = a.z;
                d.positionValid = true;
                d.station.stationId = a.stationId;
                ArpToGeodetic(d.x, d.y, d.z, d.station.latitude, d.station.longitude, d.station.height);
            } else {
                ++d.invalidPositions;
            }
            // The two bytes after the 19-byte position are the antenna height in 0.0001 m; for
            // example 0x3039 = 12345 gives 1.2345 m.
            if (number == 1006 && l > 20) d.antennaHeight = ((p[19] << 8) | p[20]) * 0.0001;
        } else if ((number == 1007 || number == 1008) && l >= 4) { // id and descriptor count
            d.stationId = StationId(p);
            const int count = p[3];
            if (count > 0 && count < 32 && count + 3 < l) d.antennaType = Chars(p + 4, count);
            if (number == 1008 && count < 32) {
                const int at = 5 + count; // serial count, after the setup id
                if (at < l) {
                    const int m = p[at];
                    if (m >= 1 && m <= 31 && at + 1 + m <= l) d.antennaSerial = Chars(p + at + 1, m);
                }
            }
        } else if (number == 1033 && l >= 3) {
            d.stationId = StationId(p);
            if (l >= 4) {
                int at = 4;
                const int count = p[3];
                if (count >= 1 && count <= 31 && l >= count + 4) {
                    d.antennaType = Chars(p + 4, count);
                    at = 4 + count;
                }
                if (at < l) d.setupId = p[at++];
                QString* texts[] = {&d.antennaSerial, &d.receiverType, &d.receiverFirmware,
                                    &d.receiverSerial};
                for (QString* text : texts) {
                    if (at >= l) break;
                    const int c = p[at];
                    if (c >= 1 && c <= 31 && at + 1 + c <= l) {
                        *text = Chars(p + at + 1, c);
                        at += 1 + c;
                    } else {
                        at += 1;
                    }
                }
            }
        }
        // Signals carried, by message number.
        if (number == 1001 || number == 1002) s.l1 = true;
        if (number == 1003 || number == 1004) s.l1 = s.l2 = true;
        if (number >= 1071 && number <= 1077) s.l1 = s.l2 = s.l5 = true;
        if (number == 1009 || number == 1010) s.g1 = true;
        if (number == 1011 || number == 1012 || (number >= 1081 && number <= 1087)) s.g1 = s.g2 = true;
        if (number >= 1091 && number <= 1097) s.e1 = s.e5 = true;
        if (number >= 1121 && number <= 1127) s.b1 = s.b2 = true;
        if (number >= 1111 && number <= 1117) s.qzss = true;
        if (number >= 1101 && number <= 1107) s.sbas = true;
        if (number >= 1131 && number <= 1137) s.navic = true;
        // Skips the 3 header bytes, the payload and the 3 CRC bytes to the next frame.
        i += l + 6;
    }
    return d;
}

TRtcmReport FormatRtcmReport(const TRtcmDecoded& d, const TRtcmReportInput& in) {
    TRtcmReport report;
    report.positionValid = d.positionValid;
    report.station = d.station;
    QStringList& out = report.lines;
    const QString rule48(48, QLatin1Char('='));
    out << QStringLiteral("Varnel Sondara - RTCM Message Parser v1.0")
        << in.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') +
               TimeZoneText(in.utcOffsetMinutes)
        << QStringLiteral("Buffer size: %1 bytes").arg(d.bufferSize) << rule48 << QString();
    // One warning line is added for each position frame that failed the magnitude check.
    for (int w = 0; w < d.invalidPositions; ++w)
        out << QStringLiteral("  WARNING: ECEF magnitude invalid - parsing may be incorrect!");

    out << QStringLiteral("ANTENNA REFERENCE POINT (ARP)") << QString(29, QLatin1Char('-'));
    if (d.stationId > 0) out << QStringLiteral("Station ID: %1").arg(d.stationId);
    // The ITRF year is shown as 2000 plus the stored value, and a value of 0 is left out.
    if (d.itrfYear > 0) out << QStringLiteral("ITRF Realization: %1").arg(2000 + d.itrfYear);
    QStringList systems;
    if (d.gps) systems << QStringLiteral("GPS");
    if (d.glonass) systems << QStringLiteral("GLONASS");
    if (d.galileo) systems << QStringLiteral("Galileo");
    if (!systems.isEmpty()) out << QStringLiteral("Station Systems: ") + systems.join(QLatin1Char(' '));
    if (d.referenceStation == 0) out << QStringLiteral("Reference Station: Physical (not virtual)");
    const TBaseStation& st = d.station;
    if (d.positionValid) {
        out << QString() << QStringLiteral("ECEF Coordinates:")
            << QStringLiteral("  X: ") + FixedQText(d.x, 4) + QStringLiteral(" m")
            << QStringLiteral("  Y: ") + FixedQText(d.y, 4) + QStringLiteral(" m")
            << QStringLiteral("  Z: ") + FixedQText(d.z, 4) + QStringLiteral(" m") << QString()
            << QStringLiteral("Geographic Coordinates (WGS84):")
            << QStringLiteral("  Latitude:  ") + FixedQText(st.latitude, 8) + QStringLiteral(" deg")
            << QStringLiteral("  Longitude: ") + FixedQText(st.longitude, 8) + QStringLiteral(" deg")
            << QStringLiteral("  Altitude:  ") + FixedQText(st.height, 3) + QStringLiteral(" m");
    }
    if (d.antennaHeight > 0)
        out << QString()
            << QStringLiteral("Antenna Height (ARP to marker): ") + FixedQText(d.antennaHeight, 4, 10) +
                   QStringLiteral(" m");
    if (!d.antennaType.isEmpty() || !d.antennaSerial.isEmpty()) {
        out << QString() << QStringLiteral("ANTENNA DESCRIPTOR") << QString(18, QLatin1Char('-'));
        if (!d.antennaType.isEmpty()) out << QStringLiteral("Antenna Type: ") + d.antennaType;
        if (!d.antennaSerial.isEmpty()) out << QStringLiteral("Antenna Serial: ") + d.antennaSerial;
        if (d.setupId > 0) out << QStringLiteral("Setup ID: %1").arg(d.setupId);
    }
    if (!d.receiverType.isEmpty() || !d.receiverFirmware.isEmpty() || !d.receiverSerial.isEmpty()) {
        out << QString() << QStringLiteral("RECEIVER & ANTENNA DESCRIPTORS") << QString(30, QLatin1Char('-'));
        if (!d.receiverType.isEmpty()) out << QStringLiteral("Receiver Type: ") + d.receiverType;
        if (!d.receiverFirmware.isEmpty()) out << QStringLiteral("Receiver Firmware: ") + d.receiverFirmware;
        if (!d.receiverSerial.isEmpty()) out << QStringLiteral("Receiver Serial: ") + d.receiverSerial;
    }
    const TRtcmSignals& s = d.carried;
    if (s.Any()) {
        out << QString() << QStringLiteral("SIGNALS AVAILABLE") << QString(17, QLatin1Char('-'));
        auto line = [&out](const char* system, std::initializer_list<std::pair<bool, const char*>> marks) {
            QString text = QString::fromLatin1(system);
            bool any = false;
            for (const auto& [on, name] : marks) {
                if (on) {
                    text += QString::fromLatin1(name) + QLatin1Char(' ');
                    any = true;
                }
            }
            if (any) out << text.trimmed();
        };
        line("GPS: ", {{s.l1, "L1"}, {s.l2, "L2"}, {s.l5, "L5"}});
        line("GLONASS: ", {{s.g1, "G1"}, {s.g2, "G2"}});
        line("Galileo: ", {{s.e1, "E1"}, {s.e5, "E5"}});
        line("BeiDou: ", {{s.b1, "B1"}, {s.b2, "B2"}});
        if (s.qzss) out << QStringLiteral("QZSS");
        if (s.sbas) out << QStringLiteral("SBAS");
        if (s.navic) out << QStringLiteral("NavIC/IRNSS");
    }
    // The vessel section and the distance need a valid base position.
    if (d.positionValid) {
        const double vlat = in.vesselLatitude, vlon = in.vesselLongitude;
        out << QString() << QStringLiteral("VESSEL POSITION (sent to VRS)") << QString(29, QLatin1Char('-'))
            << QStringLiteral("  Latitude:  ") + FixedQText(vlat, 8) + QStringLiteral(" deg")
            << QStringLiteral("  Longitude: ") + FixedQText(vlon, 8) + QStringLiteral(" deg")
            << QStringLiteral("  Altitude:  ") + FixedQText(in.vesselAltitude, 1) + QStringLiteral(" m")
            << QStringLiteral("  Manual Position: ") +
                   (in.manualPosition ? QStringLiteral("Yes") : QStringLiteral("No"))
            << QStringLiteral("  GGA Lat: ") + QString::fromLatin1(GgaDegreesMinutes(vlat, false)) +
                   (vlat >= 0 ? QStringLiteral(" N") : QStringLiteral(" S"))
            << QStringLiteral("  GGA Lon: ") + QString::fromLatin1(GgaDegreesMinutes(vlon, true)) +
                   (vlon >= 0 ? QStringLiteral(" E") : QStringLiteral(" W"));
        // A vessel at exactly 0,0 is treated as having no position.
        if (vlat != 0 || vlon != 0) {
            const double rad = kPiDouble / 180.0;
            const double p1 = vlat * rad, p2 = st.latitude * rad;
            const double dp = (st.latitude - vlat) * rad, dl = (st.longitude - vlon) * rad;
            // Haversine great-circle distance on a sphere of radius 6371 km.
            const double a = std::sin(dp / 2) * std::sin(dp / 2) +
                             std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
            const double d = 6371000.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
            out << QString() << QStringLiteral("DISTANCE TO BASE STATION") << QString(24, QLatin1Char('-'))
                << QString();
            // Below 1 km the distance is shown in metres with one decimal, otherwise in
            // kilometres; for example 12345.6 m shows as 12.35 km.
            if (d < 1000)
                out << QStringLiteral("Distance to Base: ") + FixedQText(d, 1) + QStringLiteral(" m");
            else
                out << QStringLiteral("Distance to Base: ") + FixedQText(d / 1000, 2) + QStringLiteral(" km");
            // Initial bearing from the vessel to the base. atan2 gives -180..180, and the fmod
            // maps it into 0..360, so -90 becomes 270.
            double theta =
                std::atan2(std::sin(dl) * std::cos(p2),
                           std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) /
                rad;
            theta = std::fmod(theta + 360.0, 360.0);
            out << QStringLiteral("Bearing to Base: ") + FixedQText(theta, 1) + QStringLiteral(" deg");
            // Beyond 35 km a warning is added, and between 20 and 35 km a note.
            if (d > 35000)
                out << QString()
                    << QStringLiteral("WARNING: Distance > 35 km - RTK accuracy may be degraded!");
            else if (d > 20000)
                out << QString()
                    << QStringLiteral("NOTE: Distance > 20 km - Consider using closer base station");
        } else {
            out << QString() << QStringLiteral("(Vessel position not available - cannot calculate distance)");
        }
    }
    out << QString() << QStringLiteral("RTCM MESSAGES RECEIVED") << QString(22, QLatin1Char('-'));
    // One line per counted message number, such as "  1005 - Station ARP (Antenna Reference Point)
    // (x3)".
    for (const auto& [number, count] : d.counts)
        out << QStringLiteral("  %1 - %2 (x%3)").arg(number).arg(RtcmMessageName(number)).arg(count);
    out << QString() << rule48 << QStringLiteral("Total: %1 RTCM messages parsed").arg(d.total);
    return report;
}

// Decodes the input's buffer and formats it with the same input's time, offset and vessel
// position.
TRtcmReport BuildRtcmReport(const TRtcmReportInput& input) {
    return FormatRtcmReport(DecodeRtcmBuffer(input.buffer), input);
}

} // namespace varnel
