// The event record of a marked event, as the day's event log keeps it.
#pragma once

#include <QString>

namespace varnel {

struct TEventRecord {
    int Number = 0;
    QString DateTime; // the date-time text (DateTimeToStr)
    double Easting = 0.0;
    double Northing = 0.0;
    QString DepthHi; // the depth captions as shown ("---" before any depth)
    QString DepthLo;
    double Heading = 0.0; // degrees
};

// "Event No:n,Date & Time:…,Easting:e,Northing:n,True Depth:hi,True Depth:lo,Heading:h" with easting,
// northing and heading fixed with 2 decimals and '.'; no line break (the log writer puts one first).
QString EventRecordText(const TEventRecord& record);

} // namespace varnel
