// The main window's drawing file commands: new, open (adding), automatic save, save as, DXF import
// and export, with their questions, event-log lines, captions and failure reports.
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "survey/MainWindow.h"
#include "survey/MessageWindow.h"
#include "survey/SvpWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>

using namespace varnel;

namespace {

// Drives the main window's file commands against the kit's fixed clock, queued dialog paths and
// answers, and a temporary survey root, then checks the files, settings key, caption and event log
// they leave.
class FileCommands : public varnel::testing::SondaraWindowTest {
  protected:
    // Expected automatic-save path for the fixed date; the clock at 09:05:30 gives
    // AutoSaved("0905").
    QString AutoSaved(const char* hhmm) const {
        return Root() + "2024-05-01/VQZ/2024-05-01 " + hhmm + ".vqz";
    }
    // Reads the FILE section's last-saved key, with - standing for a key that was never written.
    QString LastFileKey() const { return TIniFile(IniFile()).ReadString("FILE", "Last File Saved", "-"); }
    // Runs a Python program with Debian's modules; returns its standard output.
    static QString Python(const QString& program, const QStringList& args) {
        QProcess python;
        python.start("/usr/bin/python3", QStringList{"-c", program} + args);
        // Waits up to 30 seconds; a timeout or a non-zero exit fails the test, but the output read
        // so far is still returned.
        EXPECT_TRUE(python.waitForFinished(30000));
        // Standard error goes into the failure message, so an assertion failing inside Python
        // shows its reason.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    }
};

TEST_F(FileCommands, TheAutomaticSaveNamesTheFileByTheClockAndLeavesVesselAndGridOut) {
    canvas->DrawLine(0, 0, 10, 10, w->FNav->View().UserShapeLayer);
    canvas->DrawPoint(3, 3, w->FNav->View().VesselLayer);
    canvas->DrawPoint(4, 4, w->FNav->View().GridLayer);
    // Save1Click is the automatic save: it picks the name itself, so no file dialog is queued.
    nav->Save1Click();

    const QString file = AutoSaved("0905");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(LastFileKey(), file);
    EXPECT_EQ(nav->windowTitle(), "Varnel Sondara - " + file);
    EXPECT_TRUE(EventLog().endsWith("\r\nAuto Event:\t2024-05-01 090530000\tAuto-saved: " + file.toUtf8()));
    // The file's own form: "VQZ1" and one zlib stream with one shape record.
    const QString shapes =
        Python("import sys, zlib\n"
               "data = open(sys.argv[1], 'rb').read()\n"
               "assert data[:4] == b'VQZ1'\n"
               "text = zlib.decompress(data[4:]).decode()\n"
               "print(sum(1 for l in text.splitlines() if l.split(' ')[0] in ('LINE', 'POINT')))",
               {file});
    // The Python counts LINE and POINT records, so 1 means the vessel and grid points were both
    // left out.
    EXPECT_EQ(shapes, "1");
    // A successful save asks and reports nothing.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FileCommands, TheAutomaticSaveWritesTheSoundVelocityMemosOnlyWhileTheProfileIsUsed) {
    const QString svp = Root() + "2024-05-01/SVP/";
    // With the profile switch off, the save writes no memo files into the SVP folder.
    nav->Save1Click();
    EXPECT_TRUE(QDir(svp).entryList(QDir::Files).isEmpty());

    w->fSVP->mRawSVData->setPlainText("0.5\t1500.2\n1.0\t1499.8");
    w->fSVP->mSVPColumn->setPlainText(QString::fromUtf8("Şamandıra"));
    w->fSVP->cUseSVP->setChecked(true); // the switch turns on only with a column
    nav->Save1Click();
    EXPECT_EQ(QDir(svp).entryList(QDir::Files, QDir::Name),
              (QStringList{"2024-05-01 mRawSVData.ini", "2024-05-01 mRawSVExtracted.ini",
                           "2024-05-01 mSVPColumn.ini", "2024-05-01 mSortedAveragedSV.ini"}));
    // Each memo line ends in CR LF, the last one included.
    EXPECT_EQ(FileBytes(svp + "2024-05-01 mRawSVData.ini"), "0.5\t1500.2\r\n1.0\t1499.8\r\n");
    // The column is written in a one-byte encoding, not UTF-8, so each of the two non-ASCII
    // letters becomes a single byte.
    EXPECT_EQ(FileBytes(svp + "2024-05-01 mSVPColumn.ini"), "\xDE"
                                                            "amand\xFDra\r\n");
    // An empty memo yields an empty file, without even a line ending.
    EXPECT_EQ(FileBytes(svp + "2024-05-01 mSortedAveragedSV.ini"), "");
}

TEST_F(FileCommands, AFailedAutomaticSaveIsReportedAndKeepsKeyCaptionAndTheLastGoodFile) {
    nav->Save1Click();
    const QString good = AutoSaved("0905");
    const QByteArray goodBytes = FileBytes(good);
    // One minute later, so this save aims at the 0906 name and cannot touch the 0905 file.
    now = now.addSecs(60);
    // A folder at the target path makes the file open fail with the system's own reason.
    ASSERT_TRUE(QDir().mkpath(AutoSaved("0906"))); // a folder where the drawing should go
    w->fSVP->mSVPColumn->setPlainText("1500.00");
    w->fSVP->cUseSVP->setChecked(true);
    // The same folder trick on the column memo makes the profile part of the save fail as well.
    ASSERT_TRUE(QDir().mkpath(Root() + "2024-05-01/SVP/2024-05-01 mSVPColumn.ini"));
    nav->Save1Click();

    // After the failure, the key, the caption and the bytes of the last good file stay as they
    // were.
    EXPECT_EQ(LastFileKey(), good);
    EXPECT_EQ(nav->windowTitle(), "Varnel Sondara - " + good);
    EXPECT_EQ(FileBytes(good), goodBytes);
    // The reason is the system's, in the log line and the message.
    EXPECT_TRUE(EventLog().endsWith("\tAuto-save FAILED: " + AutoSaved("0906").toUtf8() +
                                    " (Filename refers to a directory)"));
    // Two messages in order: the drawing's, with the system reason on a second line, then the
    // sound velocity file's, without one.
    EXPECT_EQ(dialogs.Texts(), (QStringList{"The drawing could not be saved: " + AutoSaved("0906") +
                                                "\nFilename refers to a directory",
                                            "The sound velocity file could not be saved: " + Root() +
                                                "2024-05-01/SVP/2024-05-01 mSVPColumn.ini"}));
}

TEST_F(FileCommands, SaveAsAddsTheExtensionNamesTheCaptionAndLeavesTheKey) {
    // The path is queued without an extension; SaveAs1Click appends .vqz.
    dialogs.paths << dir.filePath("plan");
    nav->SaveAs1Click();
    const QString file = dir.filePath("plan.vqz");
    EXPECT_TRUE(QFileInfo::exists(file));
    // Save as uses its own caption form, with two spaces and angle brackets, unlike the automatic
    // save's dash.
    EXPECT_EQ(nav->windowTitle(), "Varnel Sondara  <" + file + ">");
    EXPECT_EQ(LastFileKey(), "-"); // not written
    EXPECT_TRUE(EventLog().endsWith("\tSaved As: " + file.toUtf8()));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "Save");

    nav->Save1Click(); // the next automatic save names the caption again
    EXPECT_EQ(nav->windowTitle(), "Varnel Sondara - " + AutoSaved("0905"));

    const QByteArray before = EventLog();
    // No path is queued, so the dialog reads as cancelled and nothing is logged.
    nav->SaveAs1Click(); // cancelled
    EXPECT_EQ(EventLog(), before);

    // A path inside a folder that does not exist; the caption stays on the last automatic save.
    dialogs.paths << dir.filePath("missing/plan.vqz");
    nav->SaveAs1Click();
    EXPECT_TRUE(EventLog().endsWith("\tSave As FAILED: " + dir.filePath("missing/plan.vqz").toUtf8() +
                                    " (No such file or directory)"));
    EXPECT_EQ(dialogs.Texts().last(), "The drawing could not be saved: " + dir.filePath("missing/plan.vqz") +
                                          "\nNo such file or directory");
    EXPECT_EQ(nav->windowTitle(), "Varnel Sondara - " + AutoSaved("0905"));
}

TEST_F(FileCommands, OpenAddsTheDrawingEmptiesVesselAndGridAndKeepsTheCaption) {
    const QString file = dir.filePath("chart.vqz");
    {
        // A separate canvas writes the file, with one line on a user layer and one point on the
        // vessel layer.
        TVarnelCanvas other;
        other.DrawLine(0, 0, 5, 5, other.LayerOpen("chart"));
        other.DrawPoint(1, 1, other.LayerOpen("~~Varnel Vessel"));
        ASSERT_TRUE(other.CadSave(file));
    }
    const QString caption = nav->windowTitle();
    // Two paths for two Open1Click calls; opening adds to the drawing instead of replacing it.
    dialogs.paths << file << file;
    nav->Open1Click();
    nav->Open1Click();
    const int chart = canvas->LayerFindByName("chart");
    int onChart = 0;
    for (const auto& shape : canvas->Shapes)
        onChart += canvas->GetShapeOnLayer(shape->Number) == chart;
    EXPECT_EQ(onChart, 2); // opened twice, shown twice
    // Two shapes in all, both lines: the vessel point from each open is not kept.
    EXPECT_EQ(canvas->ShapeCount, 2);
    EXPECT_EQ(nav->windowTitle(), caption);
    EXPECT_EQ(canvas->GetLayerAction(w->FNav->View().UserShapeLayer), 15);
    EXPECT_TRUE(EventLog().endsWith("\tOpened file: " + file.toUtf8()));

    // A missing file leaves the two shapes in place and reports its reason on a second line.
    dialogs.paths << dir.filePath("gone.vqz");
    nav->Open1Click();
    EXPECT_EQ(canvas->ShapeCount, 2);
    EXPECT_TRUE(EventLog().endsWith("\tOpen FAILED: " + dir.filePath("gone.vqz").toUtf8()));
    EXPECT_EQ(dialogs.Texts(), QStringList{"The drawing could not be opened: " + dir.filePath("gone.vqz") +
                                           "\nThe file does not exist."});
}

TEST_F(FileCommands, NewAsksFirstAndClearsShapesAndLabels) {
    canvas->DrawLine(0, 0, 1, 1, w->FNav->View().UserShapeLayer);
    canvas->AddDepthLabel(1, 1, 5.0);
    canvas->AddEventLabel(2, 2, 1);
    // Answering No leaves the shapes, the depth and event labels and the log untouched.
    dialogs.answers << mrNo;
    nav->New1Click();
    EXPECT_EQ(canvas->ShapeCount, 1);
    EXPECT_EQ(canvas->DepthLabels.size(), 1u);
    EXPECT_EQ(canvas->EventLabels.size(), 1u);
    EXPECT_TRUE(EventLog().isEmpty());

    // Yes clears the shapes and both label lists and logs one line; the question is asked both
    // times.
    dialogs.answers << mrYes;
    nav->New1Click();
    EXPECT_EQ(canvas->ShapeCount, 0);
    EXPECT_TRUE(canvas->DepthLabels.empty());
    EXPECT_TRUE(canvas->EventLabels.empty());
    EXPECT_EQ(canvas->GetLayerAction(w->FNav->View().UserShapeLayer), 15);
    EXPECT_TRUE(EventLog().endsWith("\tNew layout - cleared all shapes"));
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Entire layout will be cleared! Continue?",
                                            "Entire layout will be cleared! Continue?"}));
}

TEST_F(FileCommands, ExportWritesDxfThatImportReadsBack) {
    canvas->DrawLine(0, 0, 100, 50, w->FNav->View().UserShapeLayer);
    canvas->DrawLine(10, 10, 20, 80, w->FNav->View().UserShapeLayer);
    dialogs.paths << dir.filePath("out");
    // Export adds .dxf to the queued name.
    nav->Export1Click();
    const QString dxf = dir.filePath("out.dxf");
    ASSERT_TRUE(QFileInfo::exists(dxf));
    // ezdxf reads the file independently and finds both lines.
    EXPECT_EQ(Python("import sys, ezdxf\n"
                     "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))",
                     {dxf}),
              "2");

    dialogs.paths << dxf;
    nav->Import1Click();
    // Import adds the two read lines to the two already drawn, giving 4.
    EXPECT_EQ(canvas->ShapeCount, 4);
    EXPECT_TRUE(EventLog().endsWith("\tImported DXF: " + dxf.toUtf8()));
    // The import's summary is a notice in the message window: nothing waits for a click.
    ASSERT_EQ(dialogs.shown.size(), 2); // the two file dialogs
    EXPECT_FALSE(w->FMsg->isHidden());
    EXPECT_TRUE(w->FMsg->Msg->toPlainText().startsWith("DXF loaded: 2 entities\n"))
        << w->FMsg->Msg->toPlainText().toStdString();
}

TEST_F(FileCommands, ImportAndExportFailuresAreReported) {
    dialogs.paths << dir.filePath("none.dxf");
    nav->Import1Click();
    EXPECT_TRUE(EventLog().endsWith("\tImport FAILED: " + dir.filePath("none.dxf").toUtf8()));
    EXPECT_EQ(dialogs.Texts(), QStringList{"The file could not be read: " + dir.filePath("none.dxf")});

    // A file read to its end without anything to import: the failure is a notice as well.
    const QString empty = dir.filePath("empty.dxf");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A well-formed DXF with a header but no ENTITIES section.
        f.write("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
    }
    dialogs.paths << empty;
    nav->Import1Click();
    EXPECT_TRUE(EventLog().endsWith("\tImport FAILED: " + empty.toUtf8()));
    // Still only the first failure's dialog; this failure is a notice in the message window.
    EXPECT_EQ(dialogs.Texts().size(), 1);
    EXPECT_FALSE(w->FMsg->isHidden());
    EXPECT_EQ(w->FMsg->Msg->toPlainText(), "DXF load failed: ENTITIES section not found");

    dialogs.paths << dir.filePath("missing/out.dxf");
    nav->Export1Click();
    // The export failure names the path but adds no system reason.
    EXPECT_EQ(dialogs.Texts().last(), "The drawing could not be saved: " + dir.filePath("missing/out.dxf"));
}

TEST_F(FileCommands, ACancelledImportStillMakesSureOfTheFixedLayers) {
    // With no layers left and the id counter at 0, the fixed layers must be made again.
    canvas->Layers.clear(); // a drawing replaced the layers
    canvas->NextLayerId = 0;
    // No path is queued, so the import is cancelled, yet the vessel layer is recreated and the
    // view's id follows it, with nothing logged.
    nav->Import1Click();
    EXPECT_GE(canvas->LayerFindByName("~~Varnel Vessel"), 0);
    EXPECT_EQ(w->FNav->View().VesselLayer, canvas->LayerFindByName("~~Varnel Vessel"));
    EXPECT_TRUE(EventLog().isEmpty());
}

} // namespace
