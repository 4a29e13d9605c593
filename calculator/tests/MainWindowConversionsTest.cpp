// The arrow buttons of the conversion pages through clicks: each point button writes what the page
// conversion gives for the choosers of its row, and the 3-D page's pair round-trips.
#include "calculator/DatumWindow.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "calculator/PageConversions.h"
#include "calculator/ProgressWindow.h"
#include "calculator/StringGrid.h"
#include "calculator/TmParametersWindow.h"
#include "platform/testing/ScriptedDialogs.h"

#include "calculator/testing/ConversionDatums.h"
#include "calculator/testing/MeridaneTestEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <vector>

using namespace varnel;

namespace {

const DatumDefinition& kA = varnel::testing::kLeftDatum;
const DatumDefinition& kB = varnel::testing::kRightDatum;

// The environment of the test kit with the settings file given.
TMeridaneEnvironment WithIni(varnel::testing::TMeridaneTestEnvironment& kit, const QString& ini) {
    TMeridaneEnvironment e = kit.Environment();
    e.iniFile = ini;
    return e;
}

struct Page {
    varnel::testing::TMeridaneTestEnvironment kit;
    TMeridaneWindows windows;
    TMeridaneMainWindow& f;
    TScriptedDialogs& dialogs = kit.dialogs;
    explicit Page(const QString& ini) : windows(WithIni(kit, ini)), f(*windows.GeoForm) {
        SetDatum(windows.fd->DatumA(), kA);
        SetDatum(windows.fd->DatumB(), kB);
        for (QLineEdit* c :
             {f.ecefPage.leftDatum, f.datumPage.leftDatum, f.tmPage.leftDatum, f.xyzPage.leftDatum})
            c->setText(kA.name);
        for (QLineEdit* c :
             {f.ecefPage.rightDatum, f.datumPage.rightDatum, f.tmPage.rightDatum, f.xyzPage.rightDatum})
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

TEST(MeridaneMainWindowConversions, PointButtonsWriteThePageConversionsAndRoundTrip) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    f.xyzPage.ecefx2->setText("4100100.5");
    f.xyzPage.ecefy2->setText("1150200.25");
    f.xyzPage.ecefz2->setText("4700300.75");
    QTest::mouseClick(f.xyzPage.pointForward, Qt::LeftButton);
    std::array<QString, 3> expected;
    ASSERT_TRUE(ConvertFields(TPageConversion::EcefDatumForward, {"4100100.5", "1150200.25", "4700300.75"},
                              f.ConversionTexts(TPageConversion::EcefDatumForward), p.windows.Precisions(),
                              expected));
    EXPECT_EQ(f.xyzPage.ecefx3->text(), expected[0]);
    EXPECT_EQ(f.xyzPage.ecefz3->text(), expected[2]);
    QTest::mouseClick(f.xyzPage.pointReverse, Qt::LeftButton);
    EXPECT_NEAR(f.xyzPage.ecefx2->text().toDouble(), 4100100.5, 0.002);
    EXPECT_NEAR(f.xyzPage.ecefz2->text().toDouble(), 4700300.75, 0.002);

    // A failed point leaves the target fields as they were.
    f.ecefPage.ECEFX->setText("4027894.006 5");
    f.ecefPage.North->setText("kept");
    QTest::mouseClick(f.ecefPage.pointToGeographic, Qt::LeftButton);
    EXPECT_EQ(f.ecefPage.North->text(), "kept");

    // TM: height ignored, two fields written.
    f.tmPage.North3->setText("48 30");
    f.tmPage.East3->setText("16.26");
    f.tmPage.Height3->setText("not read");
    QTest::mouseClick(f.tmPage.pointToProjected, Qt::LeftButton);
    EXPECT_NEAR(f.tmPage.Easting->text().toDouble(), 592000, 3000);
    QTest::mouseClick(f.tmPage.pointToGeographic, Qt::LeftButton);
    EXPECT_EQ(f.tmPage.North3->text().toStdString(), "48.50000000");
    EXPECT_EQ(f.tmPage.Height3->text(), "not read");
    // A grid point the inverse projection refuses (7 km from the pole, 360 km off the central
    // meridian) empties the geographic fields: the last point's result does not stand beside it.
    f.tmPage.Easting->setText("139843.639");
    f.tmPage.Northing->setText("9995031.016");
    QTest::mouseClick(f.tmPage.pointToGeographic, Qt::LeftButton);
    EXPECT_EQ(f.tmPage.North3->text(), "");
    EXPECT_EQ(f.tmPage.East3->text(), "");
    EXPECT_EQ(f.tmPage.Height3->text(), "not read");
    // A geographic point 25° from the central meridian, where the forward series is off by
    // kilometres, is refused the same way and empties the grid fields.
    f.tmPage.North3->setText("48 30");
    f.tmPage.East3->setText("16.26");
    QTest::mouseClick(f.tmPage.pointToProjected, Qt::LeftButton);
    ASSERT_NE(f.tmPage.Easting->text(), "");
    f.tmPage.East3->setText("40");
    QTest::mouseClick(f.tmPage.pointToProjected, Qt::LeftButton);
    EXPECT_EQ(f.tmPage.Easting->text(), "");
    EXPECT_EQ(f.tmPage.Northing->text(), "");
}

// A file of 500,001 lines (mostly blank) is previewed and, on Yes, converted through the dialogs;
// the titles, the question and the end message are the member's, the separator is the save
// filter's, and both shared dialogs keep the titles and the files. The fitted member checks its
// captions after the save dialog and creates nothing.
TEST(MeridaneMainWindowConversions, BatchButtonsPreviewAskAndConvertLargeFiles) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    const QString in =
        WriteLines(dir, "big.txt",
                   "X Y Z\nP1 4100100.5 1150200.25 4700300.75\n4100100.5 1150200.25 4700300.75\n", 500001);
    const QString out = dir.filePath("out.txt");
    TScriptedDialogs& dialogs = p.dialogs;
    dialogs.paths = {in, out};
    dialogs.filters = {"All files [*.*] (*.*)", "CSV Comma Delimited [*.csv] (*.csv)"};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.xyzPage.bECEFFileOpen1, Qt::LeftButton);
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
    f.affinePage.A0->setText(QString());
    const QString never = dir.filePath("never.txt");
    dialogs.shown.clear();
    dialogs.paths = {in, never};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.affinePage.sUTMFileOpen1, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts().last(), "Please first calculate the transformation parameters.");
    EXPECT_FALSE(QFile::exists(never));
}

// A file within the grid limit goes into the member's grid through its reader; the file opened
// there names the KMZ export of the grid, without asking.
TEST(MeridaneMainWindowConversions, BatchFileInTheGridNamesTheKmzExport) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    f.RegenerateCells1Click();
    const QString in = WriteLines(dir, "points.txt", "P1 40 30 0 29 15 0 10\r\nP2 40.25 29.5 12\r\n", 500000);
    TScriptedDialogs& dialogs = p.dialogs;
    dialogs.paths = {in};
    QTest::mouseClick(f.datumPage.sGeoFileOpen1, Qt::LeftButton);
    EXPECT_EQ(f.StatusText(2), in + " (500000 lines)");
    EXPECT_TRUE(dialogs.Texts().isEmpty()); // no question at the limit
    EXPECT_EQ(f.datumPage.datumTrGrid1->Cells(0, 2), "P2");
    EXPECT_EQ(f.OpenDialog1.Title, "Open Geographic Coordinate File");
    dialogs.shown.clear();
    QTest::mouseClick(f.datumPage.kmzSource, Qt::LeftButton);
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.Texts().value(0), "KMZ file created: " + dir.filePath("points.zdr.kmz"));
    EXPECT_TRUE(QFile::exists(dir.filePath("points.zdr.kmz")));
}

// The TM members end with the status text; a write that fails part-way gives the failure message
// instead, leaves the preview's status text and no output file.
TEST(MeridaneMainWindowConversions, TmBatchReportsAFailedWriteWithoutTheConvertedText) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    const QString in = WriteLines(dir, "big.txt", QByteArray("P 48.5 16.26 10\n").repeated(400), 500001);
    const QString out = dir.filePath("utm.txt");
    TScriptedDialogs& dialogs = p.dialogs;
    dialogs.paths = {in, out};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.tmPage.sGeoFileOpen, Qt::LeftButton);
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
    QTest::mouseClick(f.tmPage.sGeoFileOpen, Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(dialogs.Texts().last(),
              "Cannot write output file: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(f.StatusText(2), in + " (500001 lines - PREVIEW ONLY)");
    EXPECT_FALSE(QFile::exists(failed));
}

// After a datum edit the choosers name no datum: a direct conversion creates no file and says so,
// for a TM member (which would otherwise end with "Converted: ") and for the others.
TEST(MeridaneMainWindowConversions, BatchAfterADatumEditCreatesNothingAndSaysWhy) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    DatumDefinition edited = kA;
    edited.dx = "-84.2";
    SetDatum(p.windows.fd->DatumA(), edited);
    ASSERT_EQ(f.tmPage.leftDatum->text(), kChooserResetText);
    const QString in = WriteLines(dir, "big.txt", "P 48.5 16.26 10\n", 500001);
    const struct {
        QPushButton* button;
        const char* page;
    } cases[] = {{f.tmPage.sGeoFileOpen, "TM/UTM/GK Trans"}, {f.datumPage.sGeoFileOpen1, "Datum Trans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const QString out = dir.filePath("out.txt");
        TScriptedDialogs& dialogs = p.dialogs;
        dialogs.shown.clear();
        dialogs.paths = {in, out};
        dialogs.answers = {IDYES};
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(dialogs.Texts().last(),
                  QStringLiteral("No datum selected for \"%1\": click its datum names to "
                                 "choose the datums.")
                      .arg(QString::fromLatin1(c.page)));
        EXPECT_EQ(f.StatusText(2), in + " (500001 lines - PREVIEW ONLY)");
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Mended: after a datum edit (the choosers reset, as "Set As New Datum" leaves them) a grid conversion
// emptied the target grid and wrote every row empty without a word. Each conversion button now says
// what the batch says, and the target keeps what it held.
TEST(MeridaneMainWindowConversions, AConversionWithoutADatumPairSaysSoAndKeepsTheTarget) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    f.RegenerateCells1Click();
    DatumDefinition edited = kA;
    edited.dx = "-84.2";
    SetDatum(p.windows.fd->DatumA(), edited);
    ASSERT_EQ(f.datumPage.leftDatum->text(), kChooserResetText);
    const struct {
        QPushButton* button;
        TStringGrid* source;
        TStringGrid* target;
        const char* page;
    } grids[] = {
        {f.ecefPage.gridToEcef, f.ecefPage.ecefDMSgrd, f.ecefPage.ecefECEFgrd, "ECEF Trans"},
        {f.ecefPage.gridToGeographic, f.ecefPage.ecefECEFgrd, f.ecefPage.ecefDMSgrd, "ECEF Trans"},
        {f.datumPage.gridForward, f.datumPage.datumTrGrid1, f.datumPage.datumTrGrid2, "Datum Trans"},
        {f.datumPage.gridReverse, f.datumPage.datumTrGrid2, f.datumPage.datumTrGrid1, "Datum Trans"},
        {f.tmPage.gridToProjected, f.tmPage.utmDMS, f.tmPage.utmEN, "TM/UTM/GK Trans"},
        {f.tmPage.gridToGeographic, f.tmPage.utmEN, f.tmPage.utmDMS, "TM/UTM/GK Trans"},
        {f.xyzPage.gridForward, f.xyzPage.grdEcef2, f.xyzPage.grdEcef3, "3-D Coordinates Trans"},
        {f.xyzPage.gridReverse, f.xyzPage.grdEcef3, f.xyzPage.grdEcef2, "3-D Coordinates Trans"},
    };
    const auto message = [](const char* page) {
        return QStringLiteral("No datum selected for \"%1\": click its datum names to choose the datums.")
            .arg(QString::fromLatin1(page));
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.button->objectName().toStdString() + " on " + g.page);
        const QStringList row{"P1", "4000000", "2000000", "100"};
        for (int c = 0; c < 4; ++c) {
            g.source->SetCells(c, 1, row[c]);
            g.target->SetCells(c, 1, row[c]);
        }
        p.dialogs.shown.clear();
        QTest::mouseClick(g.button, Qt::LeftButton);
        EXPECT_EQ(p.dialogs.Texts(), QStringList{message(g.page)});
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.target->Cells(c, 1), row[c]) << c;
    }
    const struct {
        QPushButton* button;
        QLineEdit* target;
        const char* page;
    } points[] = {
        {f.ecefPage.pointToEcef, f.ecefPage.ECEFX, "ECEF Trans"},
        {f.datumPage.pointForward, f.datumPage.North2, "Datum Trans"},
        {f.tmPage.pointToProjected, f.tmPage.Easting, "TM/UTM/GK Trans"},
        {f.xyzPage.pointReverse, f.xyzPage.ecefx2, "3-D Coordinates Trans"},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.button->objectName().toStdString() + " on " + c.page);
        c.target->setText("kept");
        p.dialogs.shown.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(p.dialogs.Texts(), QStringList{message(c.page)});
        EXPECT_EQ(c.target->text(), "kept");
    }
}

// An over-long line is one unreadable line in both paths, and a line with a number that is not
// finite is skipped: the grid's reader warns with the counts, and a TM direct conversion keeps its
// status text and tells the counts in a message.
TEST(MeridaneMainWindowConversions, BatchButtonsTellTheLinesSkipped) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    f.RegenerateCells1Click();
    QByteArray sixty = "LONG";
    for (int i = 0; i < 60; ++i)
        sixty += " 48.5 16.26"; // 664 characters
    const QByteArray head = "P1 48.5 16.26 10\n" + sixty + "\nP2 48.6 16.27 11\nP3 48.6 16.27 nan\n";
    TScriptedDialogs& dialogs = p.dialogs;
    dialogs.paths = {WriteLines(dir, "small.txt", head, 4)};
    QTest::mouseClick(f.datumPage.sGeoFileOpen1, Qt::LeftButton);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Lines longer than 199 characters were skipped as unreadable: 1\n"
                                           "Lines with numbers that are not finite skipped: 1"});
    EXPECT_EQ(f.datumPage.datumTrGrid1->RowCount(), 3);
    EXPECT_EQ(f.datumPage.datumTrGrid1->Cells(0, 2), "P2");

    const QString out = dir.filePath("utm.txt");
    dialogs.shown.clear();
    dialogs.paths = {WriteLines(dir, "big.txt", head, 500001), out};
    dialogs.answers = {IDYES};
    QTest::mouseClick(f.tmPage.sGeoFileOpen, Qt::LeftButton);
    EXPECT_EQ(f.StatusText(2), "Converted: " + out);
    EXPECT_EQ(dialogs.Texts().last(), "Converted: " + out +
                                          "\nLines longer than 499 characters skipped: 1\nLines with numbers "
                                          "that are not finite skipped: 1");
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll().count('\n'), 2);
}

// A grid conversion runs on the main thread; the progress window was shown but never painted. Its bar
// now advances in about a hundred steps that the window system sees (sampled by a timer while the
// conversion runs), and the window carries no caption.
TEST(MeridaneMainWindowConversions, TheProgressBarAdvancesWhileAGridConverts) {
    QTemporaryDir dir;
    Page p(dir.filePath("Meridane.INI"));
    TMeridaneMainWindow& f = p.f;
    f.RegenerateCells1Click();
    const int rows = 5000;
    f.ecefPage.ecefDMSgrd->SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        f.ecefPage.ecefDMSgrd->SetCells(0, r, QString::number(r));
        f.ecefPage.ecefDMSgrd->SetCells(1, r, "41.0");
        f.ecefPage.ecefDMSgrd->SetCells(2, r, "29.0");
        f.ecefPage.ecefDMSgrd->SetCells(3, r, "100");
    }
    TProgressWindow& progress = *p.windows.fProgressBar;
    std::vector<int> sampled; // positions seen while the window was shown
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (progress.isVisible() && (sampled.empty() || sampled.back() != progress.progbar->value()))
            sampled.push_back(progress.progbar->value());
    });
    sampler.start(0);
    QTest::mouseClick(f.ecefPage.gridToEcef, Qt::LeftButton);
    sampler.stop();

    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(f.ecefPage.ecefECEFgrd->Cells(0, rows), QString::number(rows));
    EXPECT_FALSE(f.ecefPage.ecefECEFgrd->Cells(1, rows).isEmpty());
    EXPECT_GE(sampled.size(), 50u) << "positions seen: " << sampled.size();
    EXPECT_TRUE(std::is_sorted(sampled.begin(), sampled.end()));
    EXPECT_GT(sampled.back(), rows * 9 / 10);
    // The window system names an untitled window after the program; a blank title shows nothing.
    EXPECT_FALSE(progress.windowTitle().isEmpty());
    EXPECT_TRUE(progress.windowTitle().trimmed().isEmpty());
}
