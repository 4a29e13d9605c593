#include "survey/DepthLogs.h"

#include "platform/AnsiText.h"
#include "platform/DateTimeText.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varnel {
namespace {

QByteArray General(const std::optional<double>& v) {
    return v ? QByteArray::fromStdString(FloatToStr(*v)) : QByteArray();
}

QByteArray Fixed(const std::optional<double>& v) {
    return v ? QByteArray::fromStdString(FloatToStrF(*v, TFloatFormat::ffFixed, 15, 2)) : QByteArray();
}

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
                                QByteArray::number(r.Gps),
                                Fixed(r.RTKAntennaHeight),
                                Fixed(r.ManualTide),
                                Fixed(r.RTKTide)};
    return fields.join(',') + "\r\n";
}

QByteArray SimpleXyzHeader() {
    return QByteArrayLiteral("Easting,Northing,Elevation\r\n");
}

QByteArray SimpleXyzRow(double easting, double northing, double elevation) {
    return QByteArrayList{Fixed(easting), Fixed(northing), Fixed(elevation)}.join(',') + "\r\n";
}

QString SimpleXyzLogFile(const SessionPaths& paths) {
    return paths.XyzFolder + paths.SessionDate + QStringLiteral(" Simple XYZ.csv");
}

QString NumberedLogName(const QString& path, int n) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QLatin1Char('_') + QString::number(n) + (suffix.isEmpty() ? QString() : "." + suffix);
}

QString AppendLogRow(const QString& path, const QByteArray& header, const QByteArray& row, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file;
    QString reason;
    for (int n = 0; n <= 99; ++n) {
        file.setFileName(n == 0 ? path : NumberedLogName(path, n));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) break;
        if (n == 0) reason = file.errorString();
    }
    if (!file.isOpen()) {
        if (error) *error = reason;
        return QString();
    }
    const QByteArray bytes = file.size() == 0 ? header + row : row;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written && error) *error = file.errorString();
    file.close();
    return written ? file.fileName() : QString();
}

} // namespace varnel
