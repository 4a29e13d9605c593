// RTCM 3 frames in the correction stream: CRC-24Q, the station position messages (1005/1006), the
// antenna and receiver descriptors (1007/1008/1033), message names, and the values decoded from a
// buffer with their text report.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

namespace varnel {

// CRC-24Q (polynomial 0x1864CFB, initial value 0) of n bytes.
std::uint32_t Crc24q(const unsigned char* data, std::size_t n);

// A frame: 0xD3, 6 reserved bits and the 10-bit payload length L, L payload bytes, 3 CRC bytes.
// True when the frame starting at data[i] fits in n bytes and its CRC-24Q is right.
bool RtcmFrameCrcOk(const unsigned char* data, std::size_t n, std::size_t i);

// WGS-84 latitude, longitude (degrees) and ellipsoidal height (m) of an ECEF point (m): ten fixed
// iterations, no convergence test.
void ArpToGeodetic(double x, double y, double z, double& latitude, double& longitude, double& height);
// An antenna reference point counts only when its distance from the earth's centre lies strictly
// between 6000 km and 7000 km.
bool ArpMagnitudeValid(double x, double y, double z);

// The description of a message number ("Unknown" for numbers not listed).
QString RtcmMessageName(int number);

// A base station position decoded from a 1005/1006 frame.
struct TBaseStation {
    int stationId = 0;
    double latitude = 0, longitude = 0, height = 0;
};

// The 1005/1006 frames of one received chunk, in order, whose CRC-24Q is right, that lie wholly in
// the chunk, have a payload of at least 19 bytes and a plausible position. The scan moves on one byte
// at a time, also after a taken frame.
std::vector<TBaseStation> ScanBaseStations(const char* data, qsizetype n);

// The last base station reported, and the rule that decides whether another one is new: a different
// id, or latitude or longitude moved by more than 0.00001 degrees; with zeroIsNew also while the last
// latitude and longitude are both 0.
struct TLastBaseStation {
    int LastBaseStationId = 0;
    double LastBaseLatitude = 0, LastBaseLongitude = 0, LastBaseHeight = 0;

    bool IsNew(const TBaseStation& s, bool zeroIsNew) const;
    void Store(const TBaseStation& s);
};

// id + ": " + latitude (8 decimals) + ", " + longitude (8 decimals) + ", " + height (2 decimals) + "m",
// as the "Base #" log line and the event record write it.
QString BaseStationText(const TBaseStation& s);
// The event-log record: "Auto Event:\t" + "yyyy-mm-dd hhnnss000" + "\tNTRIP Base Station #" + text.
QString BaseStationEventLine(const TBaseStation& s, const QDateTime& now);

// "GMT+03:00" / "GMT-05:00" for a standard offset from UTC in minutes (local minus UTC).
QString TimeZoneText(int offsetMinutes);

// What the report needs besides the buffer.
struct TRtcmReportInput {
    QByteArray buffer;        // the received bytes
    QDateTime now;            // local time of the report
    int utcOffsetMinutes = 0; // standard time-zone offset
    double vesselLatitude = 0, vesselLongitude = 0, vesselAltitude = 0;
    bool manualPosition = false;
};

struct TRtcmReport {
    QStringList lines;
    bool positionValid = false; // a plausible station position was decoded
    TBaseStation station;       // that position (the last one)
};

// The signals the received message numbers carry.
struct TRtcmSignals {
    bool l1 = false, l2 = false, l5 = false; // GPS
    bool g1 = false, g2 = false;             // GLONASS
    bool e1 = false, e5 = false;             // Galileo
    bool b1 = false, b2 = false;             // BeiDou
    bool qzss = false, sbas = false, navic = false;

    bool Any() const;
};

// The values of the frames found in a buffer; a later frame overwrites what an earlier one gave.
struct TRtcmDecoded {
    qsizetype bufferSize = 0;
    int stationId = 0;
    int itrfYear = 0;                                   // years after 2000 (0: not sent)
    int referenceStation = -1;                          // 0 physical, 1 virtual; -1 without a 1005/1006 frame
    bool gps = false, glonass = false, galileo = false; // the station's systems
    int invalidPositions = 0; // 1005/1006 frames whose point lies off the earth, each warned of
    bool positionValid = false;
    double x = 0, y = 0, z = 0; // the last plausible antenna reference point, ECEF (m)
    TBaseStation station;       // that point on WGS-84
    double antennaHeight = 0;   // antenna reference point to marker (m)
    int setupId = 0;
    QString antennaType, antennaSerial, receiverType, receiverFirmware, receiverSerial;
    TRtcmSignals carried;
    std::map<int, int> counts; // frames by message number
    int total = 0;             // frames
};

// Decodes the frames found in a buffer (frames are taken as they lie; their CRC is not checked).
TRtcmDecoded DecodeRtcmBuffer(const QByteArray& buffer);

// The text report of decoded frames, with the time and the vessel position of `input` (its buffer
// is not read).
TRtcmReport FormatRtcmReport(const TRtcmDecoded& decoded, const TRtcmReportInput& input);

// The text report of the frames found in a buffer: FormatRtcmReport of DecodeRtcmBuffer.
TRtcmReport BuildRtcmReport(const TRtcmReportInput& input);

} // namespace varnel
