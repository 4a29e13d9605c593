// The KMZ export: angle texts, the archive checked with Python's zipfile and xml.etree, and the
// placemarks listed by GDAL's LIBKML driver.
#include "calculator/KmzExport.h"
#include "platform/testing/FifoReader.h"
#include "platform/testing/ReferenceTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Each case is read by ParseNumberOrNaN, where a second and third number are minutes and seconds.
// So "40 30 36" gives 40 + 30/60 + 36/3600 = 40.51, and an S or W anywhere negates the sum, as
// "29:15 w" gives -(29 + 15/60) = -29.25.
TEST(KmzExport, AngleTextsToDecimalDegrees) {
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"40.5", 40.5},
        {"40 30", 40.5},
        {"40 30 36", 40.51},
        {"40°30'36\"N", 40.51},
        {"40,5", 40 + 5.0 / 60}, // a decimal comma separates degrees and minutes
        {"40 30 36 S", -40.51},  // hemisphere letters anywhere
        {"29:15 w", -29.25},
        {"W 29", -0.0},  // a letter first: the degrees cannot be read
        {"-0 30", -0.5}, // the minus sign of "-0" counts
        {"-12 30", -12.5},
        {" \t12;30 x\r\n", 12.5}, // trimmed; an unreadable part is 0 and ends the reading
        {"12 abc 30", 12},
        {"abc", 0},
    };
    // The 1e-12 tolerance leaves room for the rounding of sums such as 40 + 5/60 while still
    // telling every row apart.
    for (const auto& c : cases)
        EXPECT_NEAR(varnel::ParseNumberOrNaN(c.text), c.degrees, 1e-12) << c.text;
    // Text that is blank after trimming gives NaN, while merely unreadable text such as "abc"
    // gives 0 in the loop above.
    EXPECT_TRUE(std::isnan(varnel::ParseNumberOrNaN(" \t ")));
    // The degrees part "-0" is zero, yet its minus still makes the whole value negative: -(0 +
    // 30/60) = -0.5.
    EXPECT_TRUE(std::signbit(varnel::ParseNumberOrNaN("-0 30")));
}

// Builds a four-column grid of name, latitude, longitude and height. SetCells takes the column
// first and the data start at row 1, leaving row 0 and rows 5 to 7 unfilled. The row named noLon
// lacks a longitude and is the one ExportableRows leaves out, giving 3.
std::unique_ptr<varnel::TStringGridModel> PointGrid() {
    auto grid = std::make_unique<varnel::TStringGridModel>(4, 8);
    varnel::TStringGridModel& g = *grid;
    const char* rows[][4] = {
        {"A&B <1>", "40 30 15.5 S", "29 10 5", "12.5"},
        {"", "40,5", "-0 30", ""}, // no name; a height left empty
        {"noLon", "41", "", "3"},  // not exported
        {"P\"'%s", "41.25", "29.5", "1<2"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            g.SetCells(c, r + 1, rows[r][c]);
    return grid;
}

// Lists the archive: entries with their compression, then the KML's folders and placemarks.
const char* kInspect = R"(
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
for i in z.infolist(): print(i.filename, i.compress_type)
ns = {'k': 'http://www.opengis.net/kml/2.2'}
doc = ET.fromstring(z.read(z.infolist()[0].filename)).find('k:Document', ns)
print(doc.find('k:name', ns).text)
for f in doc.findall('k:Folder', ns):
    print(f.find('k:name', ns).text)
    for p in f.findall('k:Placemark', ns):
        n = p.find('k:name', ns)
        print(' ', n.text if n is not None else None, p.find('k:styleUrl', ns).text,
              p.find('k:Point/k:coordinates', ns).text)
)";

// Also with a named pipe as the archive, which was replaced by a regular file while its reader got
// nothing: the reader gets the archive and the pipe stays.
TEST(KmzExport, TheArchiveHoldsOneDeflatedKmlWithBothFolders) {
    VARNEL_REQUIRE_TOOL("python3");
    // The same export and the same expected listing are checked twice, once into a regular path
    // and once into a named pipe.
    for (const bool toPipe : {false, true}) {
        SCOPED_TRACE(toPipe ? "to a named pipe" : "to a file");
        QTemporaryDir dir;
        // The folder and file names hold & and <, which must pass unchanged through the file paths
        // and through the XML escaping of the document name.
        const QString folder = dir.filePath("a&b<c");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString base = folder + "/points&<x>.txt";
        const QString kmz = folder + "/points&<x>.zdr.kmz";
        std::optional<varnel::testing::TFifoReader> reader;
        // The FIFO reader is created at the archive's path before the export runs, so the export
        // finds an existing named pipe there.
        if (toPipe) ASSERT_TRUE(reader.emplace(kmz).Ok());
        const auto points = PointGrid();
        const varnel::TStringGridModel& grid = *points;
        EXPECT_EQ(varnel::ExportableRows(grid), 3);
        const varnel::TKmzExport result = varnel::ExportGridToKmz(grid, base);
        ASSERT_EQ(result.status, varnel::TKmzExport::Created) << result.error.toStdString();
        // The archive path is the base path with its .txt ending replaced by .zdr.kmz.
        EXPECT_EQ(result.kmzPath, kmz);
        // The KML written on the way to the archive is not left beside it.
        EXPECT_FALSE(QFile::exists(folder + "/points&<x>.zdr.kml"));
        QString archive = kmz;
        if (toPipe) {
            // The path is still a FIFO after the export, so the archive went through the pipe
            // instead of replacing it.
            EXPECT_TRUE(varnel::testing::IsFifo(kmz));
            // The reader's bytes are saved as a regular file because Python's zipfile seeks within
            // the archive. The QFile closes at the end of this block, before Python reads it.
            archive = dir.filePath("read.kmz");
            QFile copy(archive);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(QByteArray::fromStdString(reader->Finish()));
        }

        // kInspect prints each entry with its compression type, 8 being zipfile's ZIP_DEFLATED. It
        // then prints the document name and each folder with its placemarks' name, style and
        // coordinates.
        const auto out =
            varnel::testing::RunTool("/usr/bin/python3", {"-c", kInspect, archive.toStdString()}, "");
        ASSERT_TRUE(out);
        // Coordinates are longitude, latitude, height with eight decimals; e.g. "40 30 15.5 S"
        // gives -(40 + 30/60 + 15.5/3600) = -40.50430556. The height text is copied as typed, so
        // an empty one leaves a trailing comma and "1<2" survives escaping. The nameless point has
        // no name element (None), and each Elevations name is the height text plus " m".
        EXPECT_EQ(*out, "points&<x>.zdr.kml 8\n"
                        "points&<x>.zdr.kmz\n"
                        "Points\n"
                        "  A&B <1> #whitePoint 29.16805556,-40.50430556,12.5\n"
                        "  None #whitePoint -0.50000000,40.08333333,\n"
                        "  P\"'%s #whitePoint 29.50000000,41.25000000,1<2\n"
                        "Elevations\n"
                        "  12.5 m #yellowPoint 29.16805556,-40.50430556,12.5\n"
                        "   m #yellowPoint -0.50000000,40.08333333,\n"
                        "  1<2 m #yellowPoint 29.50000000,41.25000000,1<2\n");
    }
}

// ogrinfo reads each folder as a layer, and POINT Z lists longitude, latitude, height. So "29 10 5
// W" appears as -29.16805556, and -12.123456789 is rounded to eight decimals.
TEST(KmzExport, GdalReadsEveryPlacemark) {
    VARNEL_REQUIRE_TOOL("ogrinfo");
    QTemporaryDir dir;
    varnel::TStringGridModel grid(4, 3);
    grid.SetCells(0, 1, "P1");
    grid.SetCells(1, 1, "40 30 15.5");
    grid.SetCells(2, 1, "29 10 5 W");
    grid.SetCells(3, 1, "100");
    grid.SetCells(0, 2, "P2");
    grid.SetCells(1, 2, "-12.123456789");
    grid.SetCells(2, 2, "130.5");
    grid.SetCells(3, 2, "7");
    const varnel::TKmzExport result = varnel::ExportGridToKmz(grid, dir.filePath("gdal.txt"));
    ASSERT_EQ(result.status, varnel::TKmzExport::Created);
    const auto out =
        varnel::testing::RunTool("ogrinfo", {"-ro", "-al", "-q", result.kmzPath.toStdString()}, "");
    ASSERT_TRUE(out);
    for (const char* expected :
         {"Layer name: Points", "Layer name: Elevations", "Name (String) = P1", "Name (String) = 100 m",
          "Name (String) = 7 m", "POINT Z (-29.16805556 40.50430556 100)", "POINT Z (130.5 -12.12345679 7)"})
        EXPECT_NE(out->find(expected), std::string::npos) << expected << "\n" << *out;
}

// Point IDs and heights holding characters that XML 1.0 cannot carry (as a geographic file can
// bring them in) still give a well-formed document: such characters become U+FFFD, others stay.
TEST(KmzExport, ControlCharactersInNamesKeepTheDocumentWellFormed) {
    varnel::TStringGridModel grid(4, 2);
    // A lone high surrogate cannot be encoded by itself. Together with U+0001, U+001F, U+FFFF and
    // the vertical tab it is expected to be replaced, while the tab, ç and the emoji's valid
    // surrogate pair stay.
    const QChar lone(char16_t(0xD800));
    grid.SetCells(0, 1,
                  QStringLiteral("P") + QChar(1) + QStringLiteral("1\tx") + QChar(0x1F) + lone +
                      QChar(0xFFFF) + QStringLiteral("\u00e7\U0001F600"));
    grid.SetCells(1, 1, "40.5");
    grid.SetCells(2, 1, "29.25");
    grid.SetCells(3, 1, QStringLiteral("1") + QChar(0x0B) + QStringLiteral("2"));
    // KmlDocument returns the document text without writing any file; its second argument becomes
    // the document's name, here holding an ESC character.
    const std::string kml =
        varnel::KmlDocument(grid, QStringLiteral("a") + QChar(0x1B) + QStringLiteral(".kmz"));
    QXmlStreamReader reader(QByteArray::fromStdString(kml));
    QStringList texts;
    // Only name and coordinates elements are collected, covering the document name, both folder
    // names and each placemark's name and point. The loop also stops at a parse error, which the
    // assertion below reports.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            (reader.name() == QLatin1String("name") || reader.name() == QLatin1String("coordinates")))
            texts << reader.readElementText();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << kml;
    const QChar r(QChar::ReplacementCharacter);
    // The height's vertical tab is replaced both in the coordinates of each placemark and in the
    // Elevations name, wherever that text lands.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a") + r + QStringLiteral(".kmz"), "Points",
                                  QStringLiteral("P") + r + QStringLiteral("1\tx") + r + r + r +
                                      QStringLiteral("\u00e7\U0001F600"),
                                  QStringLiteral("29.25000000,40.50000000,1") + r + QStringLiteral("2"),
                                  "Elevations", QStringLiteral("1") + r + QStringLiteral("2 m"),
                                  QStringLiteral("29.25000000,40.50000000,1") + r + QStringLiteral("2")}));
}

// Once cleaned, the archive opens in GDAL with the U+0002 in the name replaced, while height and
// coordinates come through as typed.
TEST(KmzExport, GdalReadsAnArchiveWithControlCharactersInNames) {
    VARNEL_REQUIRE_TOOL("ogrinfo");
    QTemporaryDir dir;
    varnel::TStringGridModel grid(4, 2);
    grid.SetCells(0, 1, QStringLiteral("P") + QChar(2) + QStringLiteral("7"));
    grid.SetCells(1, 1, "40.5");
    grid.SetCells(2, 1, "29.25");
    grid.SetCells(3, 1, "3");
    const varnel::TKmzExport result = varnel::ExportGridToKmz(grid, dir.filePath("c.txt"));
    ASSERT_EQ(result.status, varnel::TKmzExport::Created);
    const auto out =
        varnel::testing::RunTool("ogrinfo", {"-ro", "-al", "-q", result.kmzPath.toStdString()}, "");
    ASSERT_TRUE(out);
    // The expected name is split into two literals because a hex escape would otherwise swallow
    // the following digit 7.
    for (const char* expected : {"Name (String) = P\xEF\xBF\xBD"
                                 "7",
                                 "Name (String) = 3 m", "POINT Z (29.25 40.5 3)"})
        EXPECT_NE(out->find(expected), std::string::npos) << expected << "\n" << *out;
}

TEST(KmzExport, NothingExportableWritesNothingAndAFailureLeavesNoKml) {
    QTemporaryDir dir;
    // The grid has a name and latitude but no longitude, so no row is exportable. The result is
    // NothingToExport, and the directory stays empty, without even a KML.
    varnel::TStringGridModel empty(4, 9);
    empty.SetCells(0, 1, "P1");
    empty.SetCells(1, 1, "40");
    EXPECT_EQ(varnel::ExportGridToKmz(empty, dir.filePath("e.txt")).status,
              varnel::TKmzExport::NothingToExport);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // The archive's name is taken by a folder: the export fails and removes its KML file.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("busy.zdr.kmz/inside")));
    // The folder at the archive path holds a child, so the archive cannot take its place. The
    // export fails with a message and deletes the KML it had written, and the folder is left as it
    // was.
    const varnel::TKmzExport failed = varnel::ExportGridToKmz(*PointGrid(), dir.filePath("busy.txt"));
    EXPECT_EQ(failed.status, varnel::TKmzExport::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("busy.zdr.kml")));
    EXPECT_TRUE(QDir(dir.filePath("busy.zdr.kmz/inside")).exists());
    // A folder that does not exist: no KML, a message.
    EXPECT_EQ(varnel::ExportGridToKmz(*PointGrid(), dir.filePath("none/x.txt")).status,
              varnel::TKmzExport::Failed);
}

} // namespace
