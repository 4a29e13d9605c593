/*
 * Exports the latitude/longitude rows of a string grid as a zipped KML file. Points parses each
 * row into a TPoint and skips rows without two readable coordinates. KmlDocument then writes every
 * point twice, once in a folder named by id and once in a folder labelled with its height,
 * escaping all grid text through AppendEscaped. ExportGridToKmz writes that document to a KML
 * path, packs the file into an in-memory archive with ZipWithOneFile, writes the archive whole and
 * removes the KML.
 */
#include "calculator/KmzExport.h"

#include "calculator/CoordinateFiles.h"
#include "calculator/FileFilters.h"
#include "platform/AnsiText.h"
#include "platform/NumberText.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <optional>
#include <zip.h>

namespace varnel {
namespace {

// Blanks and control characters off both ends, as the class library's Trim.
QString Trimmed(const QString& text) {
    qsizetype begin = 0, end = text.size();
    // Every code unit at or below U+0020 counts as blank, so a leading NUL or any other control
    // character is removed as well.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Characters XML 1.0 cannot carry (C0 controls other than TAB, LF and CR, U+FFFE, U+FFFF, a
// surrogate without its pair) become U+FFFD, so the document stays well-formed.
QString XmlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A valid pair is copied as two units and i skips its low half; any other surrogate falls
        // through to the replacement below, so a lone U+D800 becomes U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        if (control || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            out += QChar(QChar::ReplacementCharacter);
        else
            out += text[i];
    }
    return out;
}

void AppendEscaped(std::string& out, const QString& text) {
    // Escaping works on UTF-8 bytes; every byte of a multibyte character is 0x80 or above, so none
    // of them matches the five ASCII cases.
    const QByteArray utf8 = XmlCharacters(text).toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

struct TPoint {
    QString id, height;
    double lat, lon;
};

std::vector<TPoint> Points(const TStringGridModel& grid) {
    std::vector<TPoint> points;
    // Row 0 is the header.
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString lat = Trimmed(grid.Cells(1, row));
        const QString lon = Trimmed(grid.Cells(2, row));
        if (lat.isEmpty() || lon.isEmpty()) continue;
        TPoint p{Trimmed(grid.Cells(0, row)),
                 grid.ColCount() < 4 ? QStringLiteral("0") : Trimmed(grid.Cells(3, row)),
                 ParseNumberOrNaN(lat), ParseNumberOrNaN(lon)};
        // A row is dropped when either coordinate parses to NaN.
        if (std::isnan(p.lat) || std::isnan(p.lon)) continue;
        points.push_back(p);
    }
    return points;
}

void Line(std::string& out, const char* text) {
    out += text;
    out += "\r\n";
}

void Style(std::string& out, const char* id, const char* color) {
    out += "  <Style id=\"";
    out += id;
    out += "\">\r\n";
    Line(out, "    <IconStyle>");
    out += "      <color>";
    out += color;
    out += "</color>\r\n";
    Line(out, "      <scale>1.2</scale>");
    Line(out, "      <Icon>");
    Line(out, "        <href>http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png</href>");
    Line(out, "      </Icon>");
    Line(out, "    </IconStyle>");
    Line(out, "    <LabelStyle>");
    out += "      <color>";
    out += color;
    out += "</color>\r\n";
    Line(out, "      <scale>1.0</scale>");
    Line(out, "    </LabelStyle>");
    Line(out, "  </Style>");
}

void Coordinates(std::string& out, const TPoint& p) {
    out += "        <coordinates>";
    // KML orders coordinates as longitude, latitude, height; the angles get 8 decimals and the
    // height is its escaped cell text.
    AppendFixedC(out, p.lon, 8);
    out += ',';
    AppendFixedC(out, p.lat, 8);
    out += ',';
    AppendEscaped(out, p.height);
    out += "</coordinates>\r\n";
}

// One placemark: its name (left out when empty with no suffix), style and point.
void Placemark(std::string& out, const QString& name, const char* suffix, const char* style,
               const TPoint& p) {
    Line(out, "    <Placemark>");
    // The Elevations folder passes " m" as the suffix, so its placemarks always get a name, even
    // when the height is empty.
    if (!name.isEmpty() || *suffix) {
        out += "      <name>";
        AppendEscaped(out, name);
        out += suffix;
        out += "</name>\r\n";
    }
    out += "      <styleUrl>";
    out += style;
    out += "</styleUrl>\r\n";
    Line(out, "      <Point>");
    Coordinates(out, p);
    Line(out, "      </Point>");
    Line(out, "    </Placemark>");
}

// An archive holding the file at `path` as `entry`, deflated; nullopt with the reason in `why`.
std::optional<std::string> ZipWithOneFile(const char* path, const char* entry, QString& why) {
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into an empty, growable buffer source rather than into a file.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        // The caller still holds the buffer's only reference here, so it is freed.
        if (memory) zip_source_free(memory);
        return std::nullopt;
    }
    zip_error_fini(&error);
    zip_source_keep(memory); // the archive's bytes are read from it after the archive is closed
    zip_source_t* source = zip_source_file(archive, path, 0, -1);
    const zip_int64_t index = source ? zip_file_add(archive, entry, source, ZIP_FL_ENC_UTF_8) : -1;
    // The archive takes the file source only when zip_file_add succeeds; otherwise the source is
    // freed here.
    if (source && index < 0) zip_source_free(source);
    if (index < 0 ||
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_close(archive) != 0) {
        why = QString::fromUtf8(zip_strerror(archive));
        // zip_discard drops the archive and its reference to the buffer, and zip_source_free then
        // releases the reference kept above.
        zip_discard(archive);
        zip_source_free(memory);
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The finished bytes are read back in one call of the stat size; a short read leaves bytes
    // empty and sets why from the buffer's error.
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(memory) == 0) {
        std::string read(static_cast<std::size_t>(stat.size), '\0');
        if (zip_source_read(memory, read.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
            bytes = std::move(read);
        zip_source_close(memory);
    }
    if (!bytes) why = QString::fromUtf8(zip_error_strerror(zip_source_error(memory)));
    zip_source_free(memory);
    return bytes;
}

} // namespace

// Reads up to three numbers as degrees, minutes and seconds, after turning degree signs, quotes,
// commas, colons and semicolons into blanks; an S or W anywhere makes the result negative. Worked:
// "12°30'36\"S" gives 12 + 30/60 + 36/3600 = 12.51, negated to −12.51. A comma acts as a
// separator, so "12,5" is read as 12 and 5, not 12.5.
double ParseNumberOrNaN(const QString& text) {
    QString t = Trimmed(text);
    if (t.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
    bool negative = false;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u == u'S' || u == u's' || u == u'W' || u == u'w') negative = true;
        if (u == u'\u00B0' || u == u'\'' || u == u'"' || u == u',' || u == u':' || u == u';') c = u' ';
    }
    double parts[3] = {0, 0, 0};
    ScanDoubles(StringToAnsiStd(t), parts, 3, true);
    const double value = std::fabs(parts[0]) + parts[1] / 60 + parts[2] / 3600;
    // signbit catches a negative zero degree part, so "-0 30" gives −0.5 rather than 0.5.
    return negative || std::signbit(parts[0]) ? -value : value;
}

int ExportableRows(const TStringGridModel& grid) {
    // Parses the whole grid only to count the points; ExportGridToKmz parses it a second time
    // through KmlDocument.
    return static_cast<int>(Points(grid).size());
}

std::string KmlDocument(const TStringGridModel& grid, const QString& documentName) {
    const std::vector<TPoint> points = Points(grid);
    std::string out;
    Line(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Line(out, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    Line(out, "<Document>");
    out += "  <name>";
    AppendEscaped(out, documentName);
    out += "</name>\r\n";
    Style(out, "whitePoint", "ffffffff");
    Style(out, "yellowPoint", "ff00ffff");
    Line(out, "  <Folder>");
    Line(out, "    <name>Points</name>");
    for (const TPoint& p : points)
        Placemark(out, p.id, "", "#whitePoint", p);
    Line(out, "  </Folder>");
    Line(out, "  <Folder>");
    Line(out, "    <name>Elevations</name>");
    for (const TPoint& p : points)
        Placemark(out, p.height, " m", "#yellowPoint", p);
    Line(out, "  </Folder>");
    Line(out, "</Document>");
    Line(out, "</kml>");
    return out;
}

QString KmlFileName(const QString& baseName) {
    return ChangeFileExt(baseName, QStringLiteral(".zdr.kml"));
}

QString KmzFileName(const QString& baseName) {
    return ChangeFileExt(baseName, QStringLiteral(".zdr.kmz"));
}

TKmzExport ExportGridToKmz(const TStringGridModel& grid, const QString& baseName) {
    TKmzExport result;
    // With no exportable point the default result is returned and no file is touched.
    if (ExportableRows(grid) == 0) return result;
    const QString kmlPath = KmlFileName(baseName);
    result.kmzPath = KmzFileName(baseName);
    // Failed is set up front so that each early return below reports failure with kmzPath already
    // filled.
    result.status = TKmzExport::Failed;
    // The document's name is the archive's bare file name, without its folder.
    const std::string document = KmlDocument(grid, QFileInfo(result.kmzPath).fileName());
    QString why;
    if (!WriteWholeFile(kmlPath, document, &why)) {
        result.error = QStringLiteral("Cannot create file \"%1\". %2").arg(kmlPath, why);
        return result;
    }
    // The archive is built in memory and then written whole, so a failure leaves the former archive
    // as it was and a named pipe or a device chosen as the archive is written in place.
    const QByteArray kmlName = QFile::encodeName(kmlPath);
    // The entry is stored under the KML's bare file name in UTF-8, while the file itself is opened
    // by its locally encoded full path.
    const QByteArray entry = QFileInfo(kmlPath).fileName().toUtf8();
    const std::optional<std::string> archive = ZipWithOneFile(kmlName.constData(), entry.constData(), why);
    const bool ok = archive && WriteWholeFile(result.kmzPath, *archive, &why);
    // The KML file is removed whether or not the archive was written.
    QFile::remove(kmlPath);
    if (!ok) {
        result.error = QStringLiteral("Cannot create the archive \"%1\". %2").arg(result.kmzPath, why);
        return result;
    }
    result.status = TKmzExport::Created;
    return result;
}

} // namespace varnel
