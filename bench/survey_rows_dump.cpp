// Sondara's survey logs on the captured run of testdata/serial/, for a byte-for-byte comparison of two
// builds: the receiver's epochs and the echo sounder's telegrams played into the live survey in turn,
// then a sweep of single positions at the grid's edges (far from the central meridian, the other
// hemisphere, next to the poles, the antimeridian, no fix), each followed by a telegram. The clock and
// the tick are the program's own and move 100 ms per epoch, so two runs write the same bytes.
//
//   survey_rows_dump <gnss capture> <sounder capture> <folder>
//
// For each grid (Transverse Mercator on WGS-84 and on shifted datums, Lambert with two and with one
// standard parallel, and texts that the grid refuses) it writes <folder>/rows-<grid>-coordinates.csv
// and rows-<grid>-xyz.csv (the day's coordinates log and simple XYZ log as the session wrote them),
// rows-<grid>-status.txt (the grid status texts the session told, in order) and
// rows-<grid>-positions.txt (the grid position of each position after its row, to the last digit:
// the logs carry centimetres).
//
// The survey goes through the windows object as the program builds it; the bytes reach the session
// through the receiver's port component and the sounder's telegram handler, and the rows through the
// session's logs, so the program does not depend on how the session keeps its state.
#include "bench/SondaraBench.h"
#include "hydro/EchoTelegrams.h"
#include "hydro/NmeaDecoding.h"
#include "platform/Locale.h"
#include "platform/SurveyFolders.h"
#include "positioning/NTRIPPasswordStore.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/DepthLogs.h"
#include "survey/MapTick.h"
#include "survey/SettingNumbers.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SurveySettings.h"
#include "survey/testing/SurveyDay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace varnel;

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "survey_rows_dump: %s\n", message.c_str());
    std::exit(1);
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail("cannot write " + path.toStdString());
}

// A capture's bytes without its '#' header, cut into bursts: a new one at each line of `firstType`
// (the sentence's address after its two-letter talker), each line with its end.
std::vector<std::string> Bursts(const QString& path, const std::string& firstType) {
    const QByteArray bytes = FileBytes(path);
    if (bytes.isEmpty()) Fail("cannot read " + path.toStdString());
    std::vector<std::string> bursts;
    for (qsizetype begin = 0; begin < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', begin);
        end = end < 0 ? bytes.size() : end + 1;
        const std::string line = bytes.mid(begin, end - begin).toStdString();
        begin = end;
        if (line.empty() || line[0] == '#') continue;
        if (bursts.empty() || (line.size() >= 6 && line.compare(3, 3, firstType) == 0)) bursts.emplace_back();
        bursts.back() += line;
    }
    return bursts;
}

// A GGA of RTK fix quality at a latitude and longitude (degrees; south and west negative).
std::string Gga(const std::string& time, double latitude, double longitude) {
    const auto field = [](double degrees, int width) {
        const double a = std::fabs(degrees);
        const int whole = static_cast<int>(a);
        char text[40];
        std::snprintf(text, sizeof text, "%0*d%010.7f", width, whole, (a - whole) * 60);
        return std::string(text);
    };
    const std::string body = "GNGGA," + time + "," + field(latitude, 2) + (latitude < 0 ? ",S," : ",N,") +
                             field(longitude, 3) + (longitude < 0 ? ",W," : ",E,") +
                             "4,18,0.7,45.312,M,37.120,M,1.0,0123";
    return "$" + body + "*" + NmeaChecksumHex(body) + "\r\n";
}

// The sweep: positions at the edges of what a grid takes, and one without a fix.
struct TSweepPoint {
    double latitude, longitude;
};
const TSweepPoint kSweep[] = {
    {41.0, 27.0},
    {41.0, 27.0000001},
    {40.9999999, 29.9999999},
    {41.0, 33.0},
    {41.0, 57.0},
    {41.0, 117.0},
    {41.0, -153.0},
    {0.0000001, 27.5},
    {-41.0, 27.5},
    {-0.5, -0.5},
    {89.9999, 28.0},
    {-89.9999, 28.0},
    {41.1234567, 28.9876543},
    {36.0, 35.0},
    {39.0, 35.0},
    {42.0, 35.0},
    {60.0, 35.0},
    {-30.0, 35.0},
    {80.0, 100.0},
    {41.0, 179.9999999},
    {41.0, -179.9999999},
    {0.0, 0.0},
};

// The grid position of a position at full precision: "latitude longitude altitude -> ok|none easting
// northing convergence error". Built only where the session answers GridPositionOf with those fields;
// elsewhere the line says so, and the manifest shows the difference.
template <typename TSession>
QByteArray GridPositionLine(TSession& session, double latitude, double longitude, double altitude) {
    if constexpr (requires(TSession & s) {
                      s.GridPositionOf(0.0, 0.0, 0.0).Ok;
                      s.GridPositionOf(0.0, 0.0, 0.0).Easting;
                      s.GridPositionOf(0.0, 0.0, 0.0).Northing;
                      s.GridPositionOf(0.0, 0.0, 0.0).Convergence;
                      s.GridPositionOf(0.0, 0.0, 0.0).Error;
                  }) {
        const auto grid = session.GridPositionOf(latitude, longitude, altitude);
        return QString::asprintf("%.17g %.17g %.17g -> %s %.17g %.17g %.17g \"%s\"\n", latitude, longitude,
                                 altitude, grid.Ok ? "ok" : "none", static_cast<double>(grid.Easting),
                                 static_cast<double>(grid.Northing), static_cast<double>(grid.Convergence),
                                 qPrintable(QString(grid.Error)))
            .toUtf8();
    } else {
        return "GridPositionOf gives no grid position with these fields\n";
    }
}

struct TGrid {
    const char* name;
    TGridTexts texts;
    TProjectionKind projection;
};

TGridTexts GridTexts(const char* a, const char* flattening, const std::array<const char*, 7>& shift,
                     const std::array<const char*, 5>& tm) {
    TGridTexts t = testing::TestGridTexts(); // Lambert and the vessel symbol as the tests have them
    t.SemiMajorAxis = a;
    t.Flattening = flattening;
    t.Ppm = shift[0];
    t.RotX = shift[1];
    t.RotY = shift[2];
    t.RotZ = shift[3];
    t.ShiftX = shift[4];
    t.ShiftY = shift[5];
    t.ShiftZ = shift[6];
    t.CentralMeridian = tm[0];
    t.ReferenceLatitude = tm[1];
    t.ScaleFactor = tm[2];
    t.FalseEasting = tm[3];
    t.FalseNorthing = tm[4];
    return t;
}

std::vector<TGrid> Grids() {
    const std::array<const char*, 7> none{"0", "0", "0", "0", "0", "0", "0"};
    const std::array<const char*, 7> hayford{"1.2", "0.39", "-0.25", "1.13", "-84.1", "-101.8", "-129.7"};
    const std::array<const char*, 7> bessel{"6.7", "-0.202", "-0.045", "2.455", "598.1", "73.7", "418.2"};
    const TGridTexts wgs = GridTexts("6378137", "298.257223563", none, {"27", "0", "0.9996", "500000", "0"});
    const TGridTexts ed50 = GridTexts("6378388", "297", hayford, {"30", "0", "1", "500000", "0"});
    const TGridTexts besselTm = GridTexts("6377397.155", "0.00334277318217481", bessel,
                                          {"28.5", "41", "0.9999", "200000", "-100000"});
    // Texts the grid refuses: a flattening of 0, a standard parallel that is no number.
    const TGridTexts noFlattening = GridTexts("6378137", "0", none, {"27", "0", "0.9996", "500000", "0"});
    TGridTexts badParallel = ed50;
    badParallel.LccParallel1 = "36 30";
    return {
        {"tm-refused", noFlattening, TProjectionKind::TransverseMercator},
        {"lambert2-refused", badParallel, TProjectionKind::LambertTwoParallels},
        {"tm-wgs84", wgs, TProjectionKind::TransverseMercator},
        {"tm-hayford", ed50, TProjectionKind::TransverseMercator},
        {"tm-bessel", besselTm, TProjectionKind::TransverseMercator},
        {"lambert2-hayford", ed50, TProjectionKind::LambertTwoParallels},
        {"lambert1-hayford", ed50, TProjectionKind::LambertOneParallel},
    };
}

// Every part of the live survey's settings that a row reads: "NMEA DPT" telegrams from the echo sounder,
// the grid, draft 0.5 m, antenna height 2.0 m, sound velocity 1500 m/s, tide 0.25 m.
TSurveySettings Settings(const TGrid& grid) {
    TSurveySettings s;
    TDeviceSettingsValues d;
    d.TelegramType = "NMEA DPT";
    d.TelegramFormat = QString::fromLatin1(FindSBESTelegramType(d.TelegramType)->Format);
    d.SensorOn = true;
    d.Projection = grid.projection;
    d.Grid = GridSettingsOf(grid.texts);
    s.Device = d;
    s.Shape = TVesselShapeSettings{IntSetting("2"), FloatSetting("10"), FloatSetting("10"),
                                   FloatSetting("100"), FloatSetting("10")};
    TNavigationSettingsValues n;
    n.VesselPenWidth = IntSetting("2");
    n.TrackPenWidth = IntSetting("2");
    n.TrackTickInterval = IntSetting("20");
    n.ShallowAlarmDepth = FloatSetting("2");
    s.Navigation = n;
    s.Offsets = TOffsetSettings{FloatSetting("0.5"), FloatSetting("2.0"), FloatSetting("1500"),
                                FloatSetting("0.25"), false};
    return s;
}

void DumpGrid(const TGrid& grid, const std::vector<std::string>& epochs,
              const std::vector<std::string>& telegrams, const QString& home, const QString& folder) {
    const QDate day(2024, 5, 1);
    QDateTime now(day, QTime(9, 5, 30));
    long long tick = 1000;
    const QString root = home + "/" + grid.name + "/VQZ/";
    if (!QDir().mkpath(root)) Fail("cannot make " + root.toStdString());
    if (const QString failure = MakeDayFolders(day, root); !failure.isEmpty()) Fail(failure.toStdString());
    bench::TNoKeyring keyring;
    TSondaraEnvironment environment;
    environment.iniFileName = home + "/" + grid.name + "/Sondara.INI";
    environment.surveyRoot = root;
    environment.startDate = day;
    environment.now = [&now] { return now; };
    environment.tick = [&tick] { return tick; };
    environment.ntrip.profilesFileName = home + "/" + grid.name + "/profiles.txt";
    environment.ntrip.passwordStore = &keyring;
    auto windows = std::make_unique<TSondaraWindows>(environment);
    TSurveySession& session = windows->Session();
    session.Settings = Settings(grid);
    QByteArray status;
    QObject::connect(&session, &TSurveySession::GridStatusChanged,
                     [&status](const QString& text) { status += text.toUtf8() + "\n"; });
    TVarnelSerialGPS& receiver = *windows->GpsPort();
    const auto step = [&] {
        now = now.addMSecs(100);
        tick += 100;
    };
    const auto receive = [&](const std::string& lines) {
        receiver.LineBuffer += lines;
        receiver.ProcessBuffer();
    };
    const auto sound = [&](size_t i) {
        const std::string& t = telegrams[i % telegrams.size()];
        session.SensorLine(t.substr(0, t.find_first_of("\r\n")));
    };
    // The grid position of the receiver's position after the row that it gave.
    QByteArray positions;
    const auto position = [&] {
        positions += GridPositionLine(session, static_cast<double>(receiver.GetLatitude()),
                                      static_cast<double>(receiver.GetLongitude()),
                                      static_cast<double>(receiver.GetAltitude()));
    };
    // The run: an epoch, then a telegram, 100 ms apart.
    for (size_t i = 0; i < epochs.size(); ++i) {
        step();
        receive(epochs[i]);
        sound(i);
        position();
    }
    // The sweep, after the run's last epoch.
    for (size_t i = 0; i < std::size(kSweep); ++i) {
        step();
        const QString time = now.time().toString("hhmmss.zzz").left(9);
        receive(Gga(time.toStdString(), kSweep[i].latitude, kSweep[i].longitude));
        sound(i);
        position();
    }
    const SessionPaths& paths = windows->Paths();
    const QByteArray coordinates = FileBytes(paths.CoordinatesLogPath);
    const QByteArray xyz = FileBytes(SimpleXyzLogFile(paths));
    windows.reset();
    if (coordinates.isEmpty()) Fail(std::string("no coordinates log for ") + grid.name);
    const QString prefix = folder + "/rows-" + grid.name;
    WriteFile(prefix + "-coordinates.csv", coordinates);
    WriteFile(prefix + "-xyz.csv", xyz);
    WriteFile(prefix + "-status.txt", status);
    WriteFile(prefix + "-positions.txt", positions);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: survey_rows_dump <gnss capture> <sounder capture> <folder>\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) Fail("cannot make a temporary folder");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ResetNumericLocale();
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (!QDir().mkpath(folder)) Fail("cannot make " + folder.toStdString());
    const std::vector<std::string> epochs = Bursts(QString::fromLocal8Bit(argv[1]), "GGA");
    const std::vector<std::string> telegrams = Bursts(QString::fromLocal8Bit(argv[2]), "DPT");
    for (const TGrid& grid : Grids())
        DumpGrid(grid, epochs, telegrams, home.path(), folder);
    return 0;
}
