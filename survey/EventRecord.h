// The event record of a marked event, as the day's event log keeps it.
#pragma once

#include <QString>
#include <optional>

namespace varnel {

// A corrected depth as the real-time panel and the event record show it: fixed with 2 decimals; none:
// "---".
QString DepthCaption(const std::optional<double>& depth);

struct TEventRecord {
    int Number = 0;
    QString DateTime; // the date-time text (DateTimeToStr)
    double Easting = 0.0;
    double Northing = 0.0;
    // The corrected depths shown at the mark (m; none before any depth and while none stands).
    std::optional<double> DepthHi;
    std::optional<double> DepthLo;
    double Heading = 0.0; // degrees
};

// "Event No:n,Date & Time:…,Easting:e,Northing:n,True Depth:hi,True Depth:lo,Heading:h" with easting,
// northing and heading fixed with 2 decimals and '.', the depths as DepthCaption writes them; no line
// break (the log writer puts one first).
QString EventRecordText(const TEventRecord& record);

} // namespace varnel
