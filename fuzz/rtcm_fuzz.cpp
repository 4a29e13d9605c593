// Drives the RTCM 3 frame scan (ScanBaseStations, RtcmFrameCrcOk), the decoding of a buffer
// (DecodeRtcmBuffer) and the text report (BuildRtcmReport) on the input's bytes, held in a buffer of
// their exact size so that a read past them is seen. Asserts that every base station found has a
// plausible position (latitude and longitude in range), that the decoded frame counts add up to the
// total and that the report ends with its total.
#include "FuzzSupport.h"
#include "positioning/Rtcm3.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>

using namespace varnel;
using varnel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    for (const TBaseStation& s : ScanBaseStations(bytes, static_cast<qsizetype>(size)))
        Check(std::fabs(s.latitude) <= 90 && std::fabs(s.longitude) <= 180,
              "a base station lies on the earth");
    for (std::size_t i = 0; i < size; ++i)
        (void)RtcmFrameCrcOk(data, size, i);

    const TRtcmDecoded decoded =
        DecodeRtcmBuffer(QByteArray::fromRawData(bytes, static_cast<qsizetype>(size)));
    int counted = 0;
    for (const auto& [number, count] : decoded.counts)
        counted += count;
    Check(counted == decoded.total, "the frame counts add up to the total");
    Check(decoded.invalidPositions <= decoded.total, "an invalid position belongs to a frame");
    if (decoded.positionValid)
        Check(ArpMagnitudeValid(decoded.x, decoded.y, decoded.z), "the decoded position is plausible");

    TRtcmReportInput input;
    input.buffer = QByteArray::fromRawData(bytes, static_cast<qsizetype>(size));
    input.now = QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7));
    input.utcOffsetMinutes = 180;
    input.vesselLatitude = 41;
    input.vesselLongitude = 29;
    const TRtcmReport report = BuildRtcmReport(input);
    Check(!report.lines.isEmpty() && report.lines.last().startsWith(QLatin1String("Total: ")),
          "the report ends with its total");
    if (report.positionValid)
        Check(std::fabs(report.station.latitude) <= 90 && std::fabs(report.station.longitude) <= 180,
              "the reported station lies on the earth");
    return 0;
}
