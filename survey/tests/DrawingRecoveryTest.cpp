// The drawing's recovery copy: a run killed with SIGKILL leaves a copy that the next start tells in
// the event log and offers (Yes loads it, No keeps it aside under a dated name); a normal close
// removes it; the user's drawing file is never written by it.
#include "survey/DrawingRecovery.h"
#include "canvas/VarnelCanvas.h"
#include "platform/IniFile.h"
#include "platform/testing/EventWait.h"
#include "survey/MainWindow.h"
#include "survey/testing/SondaraTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

using namespace varnel;
using varnel::testing::kHangMs;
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
const std::vector<short> kRecoveredShapes{stLine, stPolyline};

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

    // The program started on this folder, a polyline drawn, killed with SIGKILL once its recovery
    // copy holds the polyline.
    void RunAndKill() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(RECOVERY_CHILD, {dir.path(), now.toString(Qt::ISODate)});
        ASSERT_TRUE(child.waitForStarted(kHangMs));
        QByteArray out;
        WaitFor([&] {
            out += child.readAllStandardOutput();
            return out.contains("READY\n") || child.state() != QProcess::Running;
        });
        ASSERT_TRUE(out.contains("READY\n"))
            << "the copy never held the polyline drawn (the run still going: "
            << (child.state() == QProcess::Running) << ")";
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished(kHangMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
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

TEST_F(DrawingRecovery, ARunThatEndedBeforeItsFirstCopyIsToldWithoutAQuestion) {
    ASSERT_TRUE(SetRecoveryMark(IniFile(), copy)); // named, never written
    auto w = Start();
    EXPECT_TRUE(Offers().isEmpty());
    EXPECT_TRUE(LogTexts().contains(
        "Sondara did not close at its last run; no recovery copy of the drawing was left: " + copy))
        << LogTexts().join('\n').toStdString();
}

} // namespace
