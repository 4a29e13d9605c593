/*
 * Formats the depth logs' CSV headers and rows as bytes and appends rows to files. A missing
 * optional value becomes an empty field, so every row keeps its column count. General writes
 * through FloatToStr, and Fixed writes with two decimals. AppendLogRow creates the folder, then
 * tries the plain name and numbered alternatives until one opens.
 */
#include "survey/DepthLogs.h"

#include "platform/AnsiText.h"
#include "platform/DateTimeText.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace varnel {
namespace {

QByteArray General(const std::optional<double>& v) {
    return v ? QByteArray::fromStdString(FloatToStr(*v)) : QByteArray();
}

QByteArray Fixed(const std::optional<double>& v) {
    return v ? QByteArray::fromStdString(FloatToStrF(*v, TFloatFormat::ffFixed, 15, 2)) : QByteArray();
}

// Computes elevation as tide minus true depth, e.g. tide 1.5 and depth 4.2 give -2.7.
std::optional<double> Elevation(double tide, const std::optional<double>& trueDepth) {
    if (!trueDepth) return std::nullopt;
    return tide - *trueDepth;
}

} // namespace

QByteArray CoordinatesLogHeader() {
    return QByteArrayLiteral("Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),"
                             "True Depth (Lo),Raw Depth (Hi),Raw Depth (Lo),Message Format,Sound Velocity,"
                             "Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide\r\n");
}

QByteArray CoordinatesLogRow(const TDepthRow& r) {
    // The field order must match CoordinatesLogHeader column for column, or values land under the
    // wrong heading.
    const QByteArrayList fields{QByteArray::fromStdString(DateTimeToStr(r.When)),
                                General(r.Latitude),
                                General(r.Longitude),
                                Fixed(r.Easting),
                                Fixed(r.Northing),
                                Fixed(Elevation(r.ManualTide, r.TrueHi)),
                                Fixed(Elevation(r.ManualTide, r.TrueLo)),
                                Fixed(r.TrueHi),
                                Fixed(r.TrueLo),
                                General(r.RawHi),
                                General(r.RawLo),
                                StringToAnsi(r.MessageFormat),
                                Fixed(r.SoundVelocity),
                                Fixed(r.TransducerDraft),
                                r.Gps ? QByteArray::number(*r.Gps) : QByteArray(),
                                Fixed(r.RTKAntennaHeight),
                                Fixed(r.ManualTide),
                                Fixed(r.RTKTide)};
    // The 18 fields are joined by commas and the row ends with CR LF.
    return fields.join(',') + "\r\n";
}

QByteArray SimpleXyzHeader() {
    return QByteArrayLiteral("Easting,Northing,Elevation\r\n");
}

QByteArray SimpleXyzRow(double easting, double northing, double elevation) {
    // The plain doubles convert to engaged optionals, so none of these three fields is ever empty.
    return QByteArrayList{Fixed(easting), Fixed(northing), Fixed(elevation)}.join(',') + "\r\n";
}

QString SimpleXyzLogFile(const SessionPaths& paths) {
    // This is plain concatenation, so XyzFolder must end with a separator for the file to land
    // inside it.
    return paths.XyzFolder + paths.SessionDate + QStringLiteral(" Simple XYZ.csv");
}

QString NumberedLogName(const QString& path, int n) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Strips the last dot and its suffix, e.g. "/logs/a.csv" with n 3 gives "/logs/a_3.csv", and
    // "/logs/a" gives "/logs/a_3".
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QLatin1Char('_') + QString::number(n) + (suffix.isEmpty() ? QString() : "." + suffix);
}

QString AppendLogRow(const QString& path, const QByteArray& header, const QByteArray& row,
                     TAppendResult* result) {
    // Creates the parent folder and its parents; a failure here is not checked and shows up as a
    // name that will not open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TAppendResult first;
    // Tries up to 100 names: the plain one, then _1 to _99.
    for (int n = 0; n <= 99; ++n) {
        const QString name = n == 0 ? path : NumberedLogName(path, n);
        const TAppendResult r = AppendWhole(name, row, header, true);
        if (r.Opened) {
            if (result) *result = r;
            // The first name that opens ends the search even if its write fails; the empty text
            // then signals the failure.
            return r.Written() ? name : QString();
        }
        // Keeps the plain name's outcome so it can be reported when no name opens.
        if (n == 0) first = r;
    }
    if (result) *result = first;
    return QString();
}

} // namespace varnel
