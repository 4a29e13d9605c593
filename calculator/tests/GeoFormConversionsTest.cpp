// The arrow buttons of the conversion pages through clicks: each point button writes what the page
// conversion gives for the choosers of its row, and the 3-D page's pair round-trips.
#include "calculator/DatumDefinition.h"
#include "calculator/GeoForm.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PageConversions.h"
#include "calculator/StringGrid.h"
#include "calculator/TMParameters.h"
#include "platform/testing/ScriptedDialogs.h"

#include "ConversionDatums.h"

#include <QFile>
#include <QLabel>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace varnel;

namespace {

const DatumDefinition& kA = varnel::testing::kLeftDatum;
const DatumDefinition& kB = varnel::testing::kRightDatum;

struct Page {
    TMeridaneWindows windows;
    TGeoForm& f;
    explicit Page(const QString& ini) : windows(ini), f(*windows.GeoForm) {
        SetDatum(windows.fd->DatumA(), kA);
        SetDatum(windows.fd->DatumB(), kB);
        for (QLineEdit* c : {f.Datum1, f.Datum3, f.Datum5, f.Datum7})
            c->setText(kA.name);
        for (QLineEdit* c : {f.Datum2, f.Datum4, f.Datum6, f.Datum8})
            c->setText(kB.name);
        windows.fTMParameters->SetParameters(varnel::testing::kConversionTm);
    }
};

// A file of `head` followed by blank lines up to `lines` lines in all.
QString WriteLines(const QTemporaryDir& dir, const char* name, const QByteArray& head, int lines) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head);
    file.write(QByteArray(lines - head.count('\n'), '\n'));
    return path;
}

} // namespace

TEST(GeoFormConversions, PointButtonsWriteThePageConversionsAndRoundTrip) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TGeoForm& f = p.f;
    f.ecefx2->setText("4100100.5");
    f.ecefy2->setText("1150200.25");
    f.ecefz2->setText("4700300.75");
    QTest::mouseClick(f.SpeedButton13, Qt::LeftButton);
    std::array<QString, 3> expected;
    ASSERT_TRUE(ConvertFields(TPageConversion::EcefDatumForward, {"4100100.5", "1150200.25", "4700300.75"},
                              f.ConversionTexts(TPageConversion::EcefDatumForward), expected));
    EXPECT_EQ(f.ecefx3->text(), expected[0]);
    EXPECT_EQ(f.ecefz3->text(), expected[2]);
    QTest::mouseClick(f.SpeedButton14, Qt::LeftButton);
    EXPECT_NEAR(f.ecefx2->text().toDouble(), 4100100.5, 0.002);
    EXPECT_NEAR(f.ecefz2->text().toDouble(), 4700300.75, 0.002);

    // A failed point leaves the target fields as they were.
    f.ECEFX->setText("4027894.006 5");
    f.North->setText("kept");
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.North->text(), "kept");

    // TM: height ignored, two fields written.
    f.North3->setText("48 30");
    f.East3->setText("16.26");
    f.Height3->setText("not read");
    QTest::mouseClick(f.SpeedButton9, Qt::LeftButton);
    EXPECT_NEAR(f.Easting->text().toDouble(), 592000, 3000);
    QTest::mouseClick(f.SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(f.North3->text().toStdString(), "48.50000000");
    EXPECT_EQ(f.Height3->text(), "not read");
}

// A file of 500,001 lines (mostly blank) is previewed and, on Yes, converted through the dialogs;
// the titles, the question and the end message are the member's, the separator is the save
// filter's, and both shared dialogs keep the titles and the files. The fitted member checks its
// captions after the save dialog and creates nothing.
TEST(GeoFormConversions, BatchButtonsPreviewAskAndConvertLargeFiles) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TGeoForm& f = p.f;
    const QString in =
        WriteLines(dir, "big.txt",
                   "X Y Z\nP1 4100100.5 1150200.25 4700300.75\n4100100.5 1150200.25 4700300.75\n", 500001);
    const QString out = dir.filePath("out.txt");
    TScriptedDialogs dialogs;
    dialogs.paths = {in, out};
    dialogs.filters = {"All files [*.*] (*.*)", "CSV Comma Delimited [*.csv] (*.csv)"};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.bECEFFileOpen1, Qt::LeftButton);
    ASSERT_GE(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown[0].caption, "Open ECEF Coordinate File");
    EXPECT_EQ(dialogs.shown[1].caption, "Large File Detected");
    EXPECT_EQ(dialogs.shown[1].text, "File has 500001 lines.\nFirst 5 lines shown for preview.\n\n"
                                     "Convert directly to ECEF file (forward transformation)?");
    EXPECT_EQ(dialogs.shown[1].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(dialogs.shown[2].caption, "Save Output ECEF File");
    EXPECT_EQ(dialogs.shown[3].text, "Conversion complete.\n2 points converted.\nOutput: " + out);
    EXPECT_EQ(f.StatusText(2), in + " (500001 lines - PREVIEW ONLY)");
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = result.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].chopped(1).split(',').size(), 4); // name and X, Y, Z; CR LF
    EXPECT_EQ(lines[1].chopped(1).split(',').size(), 3);
    EXPECT_EQ(f.OpenDialog1.Title, "Open ECEF Coordinate File");
    EXPECT_EQ(f.OpenDialog1.FileName, in);
    EXPECT_EQ(f.OpenDialog1.FilterIndex, 2);
    EXPECT_EQ(f.SDtxt.Title, "Save Output ECEF File");
    EXPECT_EQ(f.SDtxt.FileName, out);
    EXPECT_EQ(f.SDtxt.FilterIndex, 2);

    // Before a fit: the question and the save dialog pass, then the parameter message, no file.
    f.A0->setText(QString());
    const QString never = dir.filePath("never.txt");
    dialogs.shown.clear();
    dialogs.paths = {in, never};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.sUTMFileOpen1, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts().last(), "Please first calculate the transformation parameters.");
    EXPECT_FALSE(QFile::exists(never));
}

// A file within the grid limit goes into the member's grid through its reader; the file opened
// there names the KMZ export of the grid, without asking.
TEST(GeoFormConversions, BatchFileInTheGridNamesTheKmzExport) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TGeoForm& f = p.f;
    f.RegenerateCells1Click();
    const QString in = WriteLines(dir, "points.txt", "P1 40 30 0 29 15 0 10\r\nP2 40.25 29.5 12\r\n", 500000);
    TScriptedDialogs dialogs;
    dialogs.paths = {in};
    QTest::mouseClick(f.sGeoFileOpen1, Qt::LeftButton);
    EXPECT_EQ(f.StatusText(2), in + " (500000 lines)");
    EXPECT_TRUE(dialogs.Texts().isEmpty()); // no question at the limit
    EXPECT_EQ(f.datumTrGrid1->Cells(0, 2), "P2");
    EXPECT_EQ(f.OpenDialog1.Title, "Open Geographic Coordinate File");
    dialogs.shown.clear();
    QTest::mouseClick(f.SpeedButton64, Qt::LeftButton);
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.Texts().value(0), "KMZ file created: " + dir.filePath("points.zdr.kmz"));
    EXPECT_TRUE(QFile::exists(dir.filePath("points.zdr.kmz")));
}

// The TM members end with the status text; a write that fails part-way gives the failure message
// instead, leaves the preview's status text and no output file.
TEST(GeoFormConversions, TmBatchReportsAFailedWriteWithoutTheConvertedText) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TGeoForm& f = p.f;
    const QString in = WriteLines(dir, "big.txt", QByteArray("P 48.5 16.26 10\n").repeated(400), 500001);
    const QString out = dir.filePath("utm.txt");
    TScriptedDialogs dialogs;
    dialogs.paths = {in, out};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.sGeoFileOpen, Qt::LeftButton);
    EXPECT_EQ(f.StatusText(2), "Converted: " + out);
    EXPECT_EQ(dialogs.Texts().size(), 1); // the question only
    ASSERT_GT(QFile(out).size(), 8192);

    const QString failed = dir.filePath("failed.txt");
    dialogs.shown.clear();
    dialogs.paths = {in, failed};
    dialogs.answers = {IDYES};
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    QTest::mouseClick(f.sGeoFileOpen, Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(dialogs.Texts().last(),
              "Cannot write output file: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(f.StatusText(2), in + " (500001 lines - PREVIEW ONLY)");
    EXPECT_FALSE(QFile::exists(failed));
}
