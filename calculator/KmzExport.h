// A geographic grid's points as a KML 2.2 document in a KMZ archive: a folder "Points" with one
// placemark per point named by its ID, a folder "Elevations" with one named by its height.
#pragma once

#include "calculator/StringGridModel.h"

#include <QString>
#include <string>

namespace varnel {

// Decimal degrees from an angle text: blanks, "°", "'", '"', ',', ':' and ';' separate up to three
// numbers (degrees, minutes, seconds; a missing or unreadable one is 0 and ends the reading); the
// value is |degrees| + minutes / 60 + seconds / 3600, negative when the text holds S, s, W or w or
// the degrees carry a minus sign ("-0 30" is -0.5). NaN for a text that is empty once trimmed.
double ParseNumberOrNaN(const QString& text);

// Rows 1 to RowCount − 1 whose latitude and longitude both parse.
int ExportableRows(const TStringGridModel& grid);

// The document, CR LF lines, UTF-8; `documentName` is the archive's name without folder. Names,
// heights and the document name are XML-escaped.
std::string KmlDocument(const TStringGridModel& grid, const QString& documentName);

// `baseName` with its extension replaced by ".zdr.kml" / ".zdr.kmz".
QString KmlFileName(const QString& baseName);
QString KmzFileName(const QString& baseName);

struct TKmzExport {
    enum TStatus { NothingToExport, Created, Failed } status = NothingToExport;
    QString kmzPath;
    QString error; // why it failed
};

// Writes the KML file beside `baseName`, packs it into the KMZ archive (one Deflate entry under its
// name without folder, replacing an archive of that name) and deletes it. A failure leaves the
// former archive and no KML file behind. Nothing is written when no row is exportable.
TKmzExport ExportGridToKmz(const TStringGridModel& grid, const QString& baseName);

} // namespace varnel
