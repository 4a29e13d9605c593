// The drawing's recovery copy: a run killed with SIGKILL leaves a copy that the next start tells in
// the event log and offers (Yes loads it, No keeps it aside under a dated name), while a start beside
// a run that goes on ends without touching it; a normal close removes it; the user's drawing file is
// never written by it; copies that cannot be written are shown until one is.
#include "survey/DrawingRecovery.h"
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "platform/testing/EventWait.h"
#include "positioning/testing/QtPrint.h"
#include "survey/MainWindow.h"
#include "survey/SettingsLock.h"
#include "survey/SondaraRun.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>

using namespace varnel;
using varnel::testing::kHangMs;
using varnel::testing::StatusBarTexts;
using varnel::testing::WaitFor;

namespace {

// The types of the shapes on a layer of that name, in drawing order.
std::vector<short> ShapeTypes(const TVarnelCanvas& canvas, const char* layerName) {
    std::vector<short> types;
    const int layer = canvas.LayerFindByName(layerName);
    for (const auto& shape : canvas.Shapes)
        if (shape->Layer == layer) types.push_back(shape->Type);
    return types;
}

std::vector<short> ShapeTypesIn(const QString& file, const char* layerName) {
    TVarnelCanvas probe;
    EXPECT_TRUE(probe.CadLoad(file, -1, -1, 0))
        << file.toStdString() << ": " << probe.CadLoadError.toStdString();
    return ShapeTypes(probe, layerName);
}

const std::vector<short> kSavedShapes{stLine};
// The saved line and what the run drew (survey_recovery_child draw).
const std::vector<short> kRecoveredShapes{stLine, stPolyline, stPolygon, stLine, stCircle};

// A run of the program in a process of its own (survey_recovery_child), and what it wrote to its
// standard output.
struct TChildRun {
    QProcess process;
    QByteArray out;

    bool Start(const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(RECOVERY_CHILD, arguments);
        return process.waitForStarted(kHangMs);
    }
    // Waits until the run has written `line` or ended.
    bool WaitForLine(const QByteArray& line) {
        WaitFor([&] {
            out += process.readAllStandardOutput();
            return out.contains(line + '\n') || process.state() != QProcess::Running;
        });
        out += process.readAllStandardOutput();
        return out.contains(line + '\n');
    }
    // Waits until the run has ended by itself; its exit code, -1 after a crash or a hang.
    int WaitForEnd() {
        const bool ended = process.waitForFinished(kHangMs);
        out += process.readAllStandardOutput();
        return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    void Kill() {
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGKILL), 0);
        ASSERT_TRUE(process.waitForFinished(kHangMs));
        ASSERT_EQ(process.exitStatus(), QProcess::CrashExit);
    }
    // The lines that begin with `prefix`.
    QStringList Lines(const char* prefix) const {
        QStringList lines;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith(prefix)) lines << QString::fromLocal8Bit(line);
        return lines;
    }
    std::string Output() const { return out.toStdString(); }
};

// Every file under `folder` with its size, time and bytes, one line each.
QStringList FolderState(const QString& folder) {
    QStringList state;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        state << info.filePath() + " " + QString::number(info.size()) + " " +
                     QString::number(info.lastModified().toMSecsSinceEpoch()) + " " +
                     QString::number(qHash(bytes));
    }
    state.sort();
    return state;
}

class DrawingRecovery : public varnel::testing::SondaraTest {
  protected:
    void SetUp() override {
        SondaraTest::SetUp();
        copy = RecoveryCopyName(Paths());
        userFile = Paths().DrawingFolder + "2024-05-01 0800.vqz";
    }

    // The user's last saved drawing: one line on the user layer, named in the settings file.
    void SaveUserDrawing() {
        ASSERT_TRUE(QDir().mkpath(Paths().DrawingFolder));
        TVarnelCanvas drawing;
        drawing.DrawLine(0, 0, 100, 100, drawing.LayerOpen("varnel_usershape"));
        ASSERT_TRUE(drawing.CadSave(userFile));
        ASSERT_TRUE(TIniFile(IniFile()).WriteString("FILE", "Last File Saved", userFile));
        userBytes = FileBytes(userFile);
        userWritten = QFileInfo(userFile).lastModified();
    }

    // The program started on this folder, shapes drawn, killed with SIGKILL once its recovery copy
    // holds them.
    void RunAndKill() {
        TChildRun child;
        ASSERT_TRUE(child.Start({"draw", dir.path(), now.toString(Qt::ISODate)}));
        ASSERT_TRUE(child.WaitForLine("READY")) << "the copy never held the shapes drawn: " << child.Output();
        child.Kill();
    }

    // The boxes that offered a recovery copy.
    QList<TScriptedDialogs::Shown> Offers() const {
        QList<TScriptedDialogs::Shown> offers;
        for (const auto& shown : dialogs.shown)
            if (shown.text.contains("recovery copy")) offers << shown;
        return offers;
    }

    QString copy, userFile;
    QByteArray userBytes;
    QDateTime userWritten;
};

TEST_F(DrawingRecovery, AKilledRunsCopyIsToldAndOfferedAndYesLoadsIt) {
    SaveUserDrawing();
    RunAndKill();
    EXPECT_EQ(RecoveryMark(IniFile()), copy);
    EXPECT_EQ(ShapeTypesIn(copy, "varnel_usershape"), kRecoveredShapes);
    // The copies went beside the user's file, never into it.
    EXPECT_EQ(FileBytes(userFile), userBytes);
    EXPECT_EQ(QFileInfo(userFile).lastModified(), userWritten);

    dialogs.answers = {mrYes};
    auto w = Start();
    ASSERT_EQ(Offers().size(), 1);
    EXPECT_EQ(Offers()[0].kind, "MessageDlg");
    EXPECT_EQ(Offers()[0].flags, unsigned{mbYesNo});
    EXPECT_TRUE(Offers()[0].text.contains(copy));
    EXPECT_EQ(ShapeTypes(*w->Canvas(), "varnel_usershape"), kRecoveredShapes);
    const QStringList log = LogTexts();
    EXPECT_TRUE(
        log.filter("Sondara did not close at its last run; recovery copy of the drawing: " + copy).size() ==
        1)
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Recovery copy loaded: " + copy)) << log.join('\n').toStdString();
    EXPECT_EQ(FileBytes(userFile), userBytes);

    // This run's copy replaces the one loaded; its close removes it.
    Stop(w);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(RecoveryMark(IniFile()).isEmpty());
}

TEST_F(DrawingRecovery, NoKeepsAKilledRunsCopyAsideAndStartsWithTheSavedDrawing) {
    SaveUserDrawing();
    RunAndKill();

    dialogs.answers = {mrNo};
    now = now.addSecs(3600); // the next start, an hour later
    auto w = Start();
    ASSERT_EQ(Offers().size(), 1);
    EXPECT_EQ(ShapeTypes(*w->Canvas(), "varnel_usershape"), kSavedShapes);
    const QString aside = Paths().DrawingFolder + "Recovery 2024-05-01 100530.vqz";
    ASSERT_TRUE(QFileInfo::exists(aside));
    EXPECT_EQ(ShapeTypesIn(aside, "varnel_usershape"), kRecoveredShapes);
    EXPECT_TRUE(LogTexts().contains("Recovery copy kept as: " + aside))
        << LogTexts().join('\n').toStdString();
    EXPECT_EQ(FileBytes(userFile), userBytes);
    // This run writes its own copy, of the drawing it shows.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
    w.reset(); // ends without a close: the copy stays, and the one kept aside too
    EXPECT_EQ(ShapeTypesIn(copy, "varnel_usershape"), kSavedShapes);
    EXPECT_TRUE(QFileInfo::exists(aside));
}

TEST_F(DrawingRecovery, ANormalCloseRemovesTheCopyAndTheNextStartAsksNothing) {
    TSondaraEnvironment environment = Environment();
    environment.recoveryInterval = 20;
    auto w = std::make_unique<TSondaraWindows>(environment);
    w->FNav->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(RecoveryMark(IniFile()), copy);
    w->Canvas()->DrawPolyline({{10, 10}, {60, 20}}, w->FNav->View().UserShapeLayer, false);
    w->Canvas()->DrawLine(1, 1, 2, 2, w->FNav->View().VesselLayer);
    ASSERT_TRUE(WaitFor(
        [&] { return QFileInfo::exists(copy) && ShapeTypesIn(copy, "varnel_usershape").size() == 1; }));
    // The vessel is not part of the copy.
    EXPECT_TRUE(ShapeTypesIn(copy, "~~Varnel Vessel").empty());

    Stop(w);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(RecoveryMark(IniFile()).isEmpty());
    w = Start();
    EXPECT_TRUE(Offers().isEmpty());
    EXPECT_TRUE(LogTexts().filter("did not close").isEmpty()) << LogTexts().join('\n').toStdString();
    EXPECT_EQ(ShapeTypes(*w->Canvas(), "varnel_usershape"), std::vector<short>{stPolyline});
}

// Mended: a second start on the same settings told the first run's live copy as a crash's, offered
// it, kept it aside or loaded it, and at its own close removed it and its mark while the first ran on;
// after a kill of the first, its later shapes were in no file. Now the second ends with its message,
// and only a start after the first run is gone offers the copy.
TEST_F(DrawingRecovery, ASecondStartWhileTheFirstRunsEndsAndLeavesItsCopyToTheFirst) {
    const QString at = now.toString(Qt::ISODate);
    TChildRun first;
    ASSERT_TRUE(first.Start({"draw", dir.path(), at, "3600000"})); // no copy but the one asked for
    ASSERT_TRUE(first.WaitForLine("READY")) << first.Output();
    const QStringList drawn = first.Lines("SHAPE ");
    ASSERT_EQ(drawn.filter(QRegularExpression("^SHAPE [A-Z]")).size(), 4) << first.Output();
    const QStringList before = FolderState(dir.path());

    TChildRun second;
    ASSERT_TRUE(second.Start({"start", dir.path(), at}));
    EXPECT_EQ(second.WaitForEnd(), 1) << second.Output();
    EXPECT_EQ(second.Lines("BOX "),
              QStringList{"BOX MessageDlg: " + AlreadyRunningText(IniFile()).replace('\n', " | ")})
        << second.Output();
    EXPECT_EQ(FolderState(dir.path()), before);
    EXPECT_EQ(RecoveryMark(IniFile()), copy);
    ASSERT_EQ(first.process.state(), QProcess::Running);

    // The first run killed: the lock it leaves is stale, and the next start offers its copy with every
    // shape it drew.
    first.Kill();
    TChildRun next;
    ASSERT_TRUE(next.Start({"start", dir.path(), at}));
    EXPECT_EQ(next.WaitForEnd(), 0) << next.Output();
    const QStringList offers = next.Lines("BOX ").filter("recovery copy");
    ASSERT_EQ(offers.size(), 1) << next.Output();
    EXPECT_TRUE(offers[0].contains("A recovery copy of the drawing was kept: " + copy)) << next.Output();
    EXPECT_EQ(next.Lines("SHAPE "), drawn) << next.Output();
    // Its own close removed the copy and the mark.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(RecoveryMark(IniFile()).isEmpty());
}

// The restart's copy of the program starts when the settings lock is already free: it is not taken
// for a second start.
TEST_F(DrawingRecovery, ARestartsCopyFindsTheSettingsLockFree) {
    TChildRun run;
    ASSERT_TRUE(run.Start({"restart", dir.path(), now.toString(Qt::ISODate)}));
    EXPECT_EQ(run.WaitForEnd(), 0) << run.Output();
    EXPECT_EQ(run.Lines("RESTART"), QStringList{"RESTART: the settings lock is free"}) << run.Output();
}

// Mended: with the drawing folder full the copies stopped without a word on screen. The copy's
// place is the system's full device here: every write of it fails as on a full disk.
TEST_F(DrawingRecovery, ACopyThatCannotBeWrittenIsShownUntilTheNextCopyIsWritten) {
    ASSERT_TRUE(QDir().mkpath(Paths().DrawingFolder));
    ASSERT_TRUE(QFile::link("/dev/full", copy));
    TSondaraEnvironment environment = Environment();
    environment.recoveryInterval = 20;
    auto w = std::make_unique<TSondaraWindows>(environment);
    w->FNav->show();
    const QString failing = "Recovery copy failed since 09:05:30: No space left on device";
    const auto shown = [&] { return StatusBarTexts(*w->FNav); };
    ASSERT_TRUE(WaitFor([&] { return shown().contains(failing); })) << shown().join('\n').toStdString();
    // Told once in the event log, however many copies fail.
    const int finished = w->FNav->Recovery()->Finished();
    ASSERT_TRUE(WaitFor([&] { return w->FNav->Recovery()->Finished() >= finished + 3; }));
    EXPECT_EQ(LogTexts().filter("Recovery copy FAILED: ").size(), 1) << LogTexts().join('\n').toStdString();
    EXPECT_TRUE(LogTexts().contains("Recovery copy FAILED: " + copy + " (No space left on device)"))
        << LogTexts().join('\n').toStdString();
    EXPECT_TRUE(shown().contains(failing)) << shown().join('\n').toStdString();

    // Room again: the next copy is written, with the polygon drawn meanwhile, and the text goes.
    w->Canvas()->DrawPolyline({{10, 10}, {60, 20}, {30, 50}}, w->FNav->View().UserShapeLayer, true);
    ASSERT_TRUE(QFile::remove(copy));
    const auto holdsThePolygon = [&] {
        TVarnelCanvas probe;
        return probe.CadLoad(copy, -1, -1, 0) &&
               ShapeTypes(probe, "varnel_usershape") == std::vector<short>{stPolygon};
    };
    ASSERT_TRUE(WaitFor([&] { return holdsThePolygon() && shown().filter("Recovery copy").isEmpty(); }))
        << shown().join('\n').toStdString();
    Stop(w);
}

TEST_F(DrawingRecovery, ARunThatEndedBeforeItsFirstCopyIsToldWithoutAQuestion) {
    ASSERT_TRUE(SetRecoveryMark(IniFile(), copy)); // named, never written
    auto w = Start();
    EXPECT_TRUE(Offers().isEmpty());
    EXPECT_TRUE(LogTexts().contains(
        "Sondara did not close at its last run; no recovery copy of the drawing was left: " + copy))
        << LogTexts().join('\n').toStdString();
}

} // namespace
