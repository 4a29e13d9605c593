// The survey's depth record: the coordinates log and the simple XYZ log of the session (start
// date), their rows and the append that opens and closes the file for each row. Windows-1254 text,
// CR LF after every line.
#pragma once

#include "platform/AppendLog.h"
#include "platform/SurveyFolders.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace varnel {

// One telegram's row. Values without a number are written as empty fields (the row keeps its 18).
struct TDepthRow {
    QDateTime When;
    std::optional<double> Latitude, Longitude;            // WGS-84 degrees; none for the position 0,0
    std::optional<double> Easting, Northing;              // grid m; none without a grid position
    std::optional<double> TrueHi, TrueLo;                 // corrected depths, m
    std::optional<double> RawHi, RawLo;                   // raw depths, m
    QString MessageFormat;                                // the telegram type text
    std::optional<double> SoundVelocity, TransducerDraft; // the values the depths were corrected with
    std::optional<int> Gps;                               // fix quality; none without a position
    std::optional<double> RTKAntennaHeight;               // m; none without a position
    double ManualTide = 0;
    std::optional<double> RTKTide; // none without a position or without an antenna height
};

// "Date,Lat,Lon,Easting,Northing,Elevation (Hi),…,RTK Tide" and CR LF.
QByteArray CoordinatesLogHeader();
// The 18 fields: date-time text; Lat, Lon and the raw depths in the general form; Easting,
// Northing, elevations (manual tide − true depth), true depths, sound velocity, draft, RTK antenna
// height, manual tide and RTK tide fixed with 2 decimals; the GPS quality as an integer. CR LF.
QByteArray CoordinatesLogRow(const TDepthRow& row);
// "Easting,Northing,Elevation" and CR LF.
QByteArray SimpleXyzHeader();
// Easting, northing and elevation (manual tide − true depth), fixed with 2 decimals, CR LF.
QByteArray SimpleXyzRow(double easting, double northing, double elevation);

// The simple XYZ log of the session: XyzFolder + SessionDate + " Simple XYZ.csv".
QString SimpleXyzLogFile(const SessionPaths& paths);
// The name tried after `path` could not be opened: its base + "_" + n + its extension (n 1..99).
QString NumberedLogName(const QString& path, int n);

// Appends one row to the log at `path`: the folder is made with its parents when missing; the file
// is opened for appending, else the first of the names _1 … _99 that opens; the header goes first
// into an empty file. The row is written whole or not at all, on a line of its own (AppendWhole).
// Returns the name written to, or the empty text when no name opened or the write failed; *result
// gets the outcome (the plain name's when none opened).
QString AppendLogRow(const QString& path, const QByteArray& header, const QByteArray& row,
                     TAppendResult* result = nullptr);

} // namespace varnel
