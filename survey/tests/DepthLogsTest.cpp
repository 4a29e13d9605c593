// The coordinates and simple XYZ logs: rows read back with Python's csv and compared with printf's
// number texts, the header and line ends byte for byte, the numbered names, a removed folder.
#include "survey/DepthLogs.h"
#include "survey/tests/CsvReference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty expectation.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixed moment with milliseconds; the expected Date field runs hours, minutes, seconds and
// milliseconds together after the date, as in "2024-05-01 143512345".
const QDateTime kWhen(QDate(2024, 5, 1), QTime(14, 35, 12, 345));

// Every optional field is set, so each of the 18 columns has a value; the tests clear fields from
// this row to get the empty cases.
TDepthRow FullRow() {
    TDepthRow r;
    r.When = kWhen;
    r.Latitude = 41.0123456789;
    r.Longitude = 28.98765432101;
    r.Easting = 667123.456;
    r.Northing = 4541234.004;
    r.TrueHi = 10.5;
    r.TrueLo = 20.456;
    r.RawHi = 10.0;
    r.RawLo = 19.95;
    r.MessageFormat = "Varnel XDR H/L";
    r.SoundVelocity = 1500;
    r.TransducerDraft = 0.5;
    r.Gps = 4;
    r.RTKAntennaHeight = 2.346;
    r.ManualTide = 0.25;
    r.RTKTide = -0.126;
    return r;
}

// Builds the expected field texts with the CsvReference helpers in column order. Each elevation is
// the manual tide minus that channel's true depth, or empty when the depth is absent; for example
// 0.25 - 10.5 gives -10.25. GPS is the plain integer, or empty.
QStringList Expected(const TDepthRow& r) {
    const auto elevation = [&](std::optional<double> d) {
        return d ? std::optional<double>(r.ManualTide - *d) : std::nullopt;
    };
    return {
        "2024-05-01 143512345",      General15(r.Latitude),     General15(r.Longitude),
        Fixed2(r.Easting),           Fixed2(r.Northing),        Fixed2(elevation(r.TrueHi)),
        Fixed2(elevation(r.TrueLo)), Fixed2(r.TrueHi),          Fixed2(r.TrueLo),
        General15(r.RawHi),          General15(r.RawLo),        r.MessageFormat,
        Fixed2(r.SoundVelocity),     Fixed2(r.TransducerDraft), r.Gps ? QString::number(*r.Gps) : QString(),
        Fixed2(r.RTKAntennaHeight),  Fixed2(r.ManualTide),      Fixed2(r.RTKTide)};
}

TEST(DepthLogs, RowsReadBackWithPythonsCsvFieldByField) {
    VARNEL_REQUIRE_TOOL("python3");
    QTemporaryDir dir;
    // The LOG folder does not exist yet, so the returned path shows that AppendLogRow made it.
    const QString path = dir.filePath("LOG/2024-05-01 Coordinates.csv");
    std::vector<TDepthRow> rows;
    rows.push_back(FullRow());
    // No position: no grid position, fix quality, RTK antenna height or RTK tide: seven empty fields.
    TDepthRow noPosition = FullRow();
    noPosition.Latitude = noPosition.Longitude = noPosition.Easting = noPosition.Northing = std::nullopt;
    noPosition.Gps = std::nullopt;
    noPosition.RTKAntennaHeight = noPosition.RTKTide = std::nullopt;
    rows.push_back(noPosition);
    TDepthRow uncorrected = FullRow(); // no sound velocity: true depths, elevations, SV, draft empty
    uncorrected.TrueHi = uncorrected.TrueLo = uncorrected.SoundVelocity = uncorrected.TransducerDraft =
        std::nullopt;
    rows.push_back(uncorrected);
    TDepthRow lowOnly = FullRow(); // "Varnel XDR LO": the high channel empty
    lowOnly.MessageFormat = "Varnel XDR LO";
    lowOnly.TrueHi = lowOnly.RawHi = std::nullopt;
    lowOnly.When = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
    rows.push_back(lowOnly);
    // The header is passed with every row, but the file gets it only once, as the row count read
    // back shows.
    for (const TDepthRow& r : rows)
        ASSERT_EQ(AppendLogRow(path, CoordinatesLogHeader(), CoordinatesLogRow(r), nullptr), path);

    const std::vector<QStringList> read = ReadCsvWithPython(path);
    // One header row plus one row per appended row.
    ASSERT_EQ(read.size(), rows.size() + 1);
    // The space before "RTK Antenna Height" is part of the header and is compared as written.
    EXPECT_EQ(read[0].join('|'),
              "Date|Lat|Lon|Easting|Northing|Elevation (Hi)|Elevation (Lo)|True Depth (Hi)|"
              "True Depth (Lo)|Raw Depth (Hi)|Raw Depth (Lo)|Message Format|Sound Velocity|"
              "Transducer Draft|GPS| RTK Antenna Height|Manual Tide|RTK Tide");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList expected = Expected(rows[i]);
        // The low-only row's time is exactly midnight, and for it the row carries the date with no
        // time part.
        if (i == 3) expected[0] = "2024-05-02"; // exactly midnight: the date alone
        // Rows keep all 18 fields even when several are empty, so the columns stay aligned.
        ASSERT_EQ(read[i + 1].size(), 18) << i;
        EXPECT_EQ(read[i + 1].join(',').toStdString(), expected.join(',').toStdString()) << i;
    }
}

TEST(DepthLogs, HeaderOnceAndEveryLineEndsWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("XYZ/2024-05-01 Simple XYZ.csv");
    // Numbers are written with two decimals: 667123.456 becomes 667123.46 and 4541234.004 becomes
    // 4541234.00.
    ASSERT_EQ(AppendLogRow(path, SimpleXyzHeader(), SimpleXyzRow(667123.456, 4541234.004, -10.5), nullptr),
              path);
    // -0.004 rounds to "0.00", with no minus sign, as the expected bytes require.
    ASSERT_EQ(AppendLogRow(path, SimpleXyzHeader(), SimpleXyzRow(1.004, -0.004, 0.0), nullptr), path);
    EXPECT_EQ(Bytes(path), QByteArray("Easting,Northing,Elevation\r\n"
                                      "667123.46,4541234.00,-10.50\r\n"
                                      "1.00,0.00,0.00\r\n"));
    const QString coordinates = dir.filePath("c.csv");
    AppendLogRow(coordinates, CoordinatesLogHeader(), CoordinatesLogRow(FullRow()), nullptr);
    const QByteArray bytes = Bytes(coordinates);
    EXPECT_TRUE(
        bytes.startsWith("Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),"
                         "True Depth (Lo),Raw Depth (Hi),Raw Depth (Lo),Message Format,Sound Velocity,"
                         "Transducer Draft,GPS, RTK Antenna Height,Manual Tide,RTK Tide\r\n2024-05-01 "));
    // Two CRLFs and two LFs together mean that every line feed is preceded by a carriage return.
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_EQ(bytes.count('\n'), 2);
    // The tail is the last three columns: 2.346 becomes 2.35, 0.25 stays 0.25, and -0.126 becomes
    // -0.13.
    EXPECT_TRUE(bytes.endsWith(",2.35,0.25,-0.13\r\n")) << bytes.toStdString();
}

TEST(DepthLogs, TypeTextIsWrittenInWindows1254) {
    TDepthRow r = FullRow();
    r.MessageFormat = QStringLiteral("İskele ş");
    // The row is bytes in Windows-1254, so İ and ş are each a single byte rather than UTF-8
    // sequences.
    EXPECT_TRUE(CoordinatesLogRow(r).contains("\xDDskele \xFE"));
}

TEST(DepthLogs, NumberedNamesWhenThePlainOneCannotBeOpened) {
    QTemporaryDir dir;
    const QString path = dir.filePath("LOG/2024-05-01 Coordinates.csv");
    // The number goes after an underscore before the extension, and two-digit numbers are used as
    // they are.
    EXPECT_EQ(NumberedLogName(path, 1), dir.filePath("LOG/2024-05-01 Coordinates_1.csv"));
    EXPECT_EQ(NumberedLogName(path, 99), dir.filePath("LOG/2024-05-01 Coordinates_99.csv"));
    // A folder in the plain name's place: the row and a header go into _1; each row tries the plain name.
    ASSERT_TRUE(QDir().mkpath(path));
    const QString first = NumberedLogName(path, 1);
    EXPECT_EQ(AppendLogRow(path, "H\r\n", "a\r\n", nullptr), first);
    ASSERT_TRUE(QDir().rmdir(path));
    // Once the folder is gone, the next row goes to the plain name again, and that new file gets
    // its own header.
    EXPECT_EQ(AppendLogRow(path, "H\r\n", "b\r\n", nullptr), path);
    EXPECT_EQ(Bytes(first), "H\r\na\r\n");
    EXPECT_EQ(Bytes(path), "H\r\nb\r\n");
    // No name opens: nothing written, the reason given.
    ASSERT_TRUE(QFile::remove(path) && QFile::remove(first));
    // Makes the plain name and _1 through _99 all directories, so none of the 100 names can be
    // opened.
    for (int n = 0; n <= 99; ++n)
        ASSERT_TRUE(QDir().mkpath(n == 0 ? path : NumberedLogName(path, n)));
    TAppendResult result;
    // An empty return means nothing was written, and the result carries the system's text for the
    // is-a-directory error.
    EXPECT_TRUE(AppendLogRow(path, "H\r\n", "c\r\n", &result).isEmpty());
    EXPECT_EQ(result.Reason, SystemErrorText(EISDIR));
}

TEST(DepthLogs, AFileWithoutWritePermissionGivesWayToTheNumberedName) {
    // Root ignores permission bits, so the read-only file would be written and the test would
    // prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root writes a file without write permission";
    QTemporaryDir dir;
    const QString path = dir.filePath("c.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("H\r\nold\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The read-only file is left as it was, and the row goes with a fresh header into _1.
    EXPECT_EQ(AppendLogRow(path, "H\r\n", "new\r\n", nullptr), NumberedLogName(path, 1));
    EXPECT_EQ(Bytes(NumberedLogName(path, 1)), "H\r\nnew\r\n");
}

TEST(DepthLogs, ARemovedFolderIsMadeAgainWithItsParents) {
    QTemporaryDir dir;
    const QString path = dir.filePath("2024-05-01/LOG/2024-05-01 Coordinates.csv");
    ASSERT_EQ(AppendLogRow(path, "H\r\n", "a\r\n", nullptr), path);
    // Removes the date folder together with LOG, so the next append has to create both levels
    // again.
    ASSERT_TRUE(QDir(dir.filePath("2024-05-01")).removeRecursively());
    ASSERT_EQ(AppendLogRow(path, "H\r\n", "b\r\n", nullptr), path);
    // Only the second row appears, under a new header, because the first file was removed with its
    // folder.
    EXPECT_EQ(Bytes(path), "H\r\nb\r\n");
}

} // namespace
