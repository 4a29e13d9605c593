// A run of Sondara for the tests that need the program in a process of its own (killed with SIGKILL,
// or two at once): the program's run (RunSondara) on the test's folder, with Sondara.INI and the
// survey root home/VQZ/ in it, the clock at the given time and a dialog seam that writes every box
// to standard output ("BOX <kind>: <text>", line breaks as " | ") and answers Yes to a question.
//
//   survey_recovery_child draw <folder> <yyyy-MM-ddTHH:mm:ss> [<copy interval ms>]
//       Draws a polyline, a polygon, a line and a circle on the user layer; once the recovery copy
//       holds them, writes "SHAPE <record line>" for each line of their records and "READY", and runs
//       on until it is killed. The copy interval is 50 ms unless given.
//   survey_recovery_child start <folder> <yyyy-MM-ddTHH:mm:ss>
//       Once the main window shows, writes the user layer's records as "SHAPE" lines and "SHOWN", then
//       closes the main window as the user does.
//   survey_recovery_child restart <folder> <yyyy-MM-ddTHH:mm:ss>
//       Once the main window shows, restarts the program; when the program's copy would start, writes
//       "RESTART: the settings lock is free" or "... is held".
//
// The exit code is the run's.
#include "canvas/VarnelCanvas.h"
#include "platform/Locale.h"
#include "platform/testing/ScriptedDialogs.h"
#include "survey/DrawingRecovery.h"
#include "survey/MainWindow.h"
#include "survey/SettingsLock.h"
#include "survey/SondaraRun.h"
#include "survey/SondaraWindows.h"
#include "survey/testing/SondaraTestKit.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

using namespace varnel;

namespace {

void Print(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The records of the shapes on the user layer, as the drawing file writes them.
std::string UserShapeRecords(const TVarnelCanvas& canvas) {
    const int user = canvas.LayerFindByName("varnel_usershape");
    std::vector<int> others;
    for (const auto& layer : canvas.Layers)
        if (layer->Id != user) others.push_back(layer->Id);
    std::string records;
    canvas.CadAppendShapeRecords(records, 0, canvas.Shapes.size(), others);
    return records;
}

void PrintShapes(const std::string& records) {
    for (const QString& line : QString::fromStdString(records).split('\n', Qt::SkipEmptyParts))
        Print("SHAPE " + line);
}

std::string UserShapeRecordsIn(const QString& file) {
    TVarnelCanvas probe;
    return probe.CadLoad(file, -1, -1, 0) ? UserShapeRecords(probe) : std::string();
}

class TPrintingDialogs : public TScriptedDialogs {
  public:
    explicit TPrintingDialogs(QString iniFile)
        : TScriptedDialogs(TNotInstalled{}), iniFile_(std::move(iniFile)) {
        whenShown = [](const Shown& shown) {
            Print("BOX " + shown.kind + ": " + QString(shown.text).replace('\n', " | "));
        };
    }
    int MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, unsigned buttons) override {
        if (buttons & mbYes) answers = {mrYes};
        return TScriptedDialogs::MessageDlg(parent, text, type, buttons);
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        const TSettingsLock probe(iniFile_);
        Print(QStringLiteral("RESTART: the settings lock is ") + (probe.Held() ? "free" : "held"));
        return TScriptedDialogs::StartProgram(program, arguments);
    }

  private:
    QString iniFile_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetNumericLocale();
    if (argc < 4) return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
    TPrintingDialogs dialogs(dir.filePath("Sondara.INI"));
    varnel::testing::TMemoryPasswordStore store;
    TSondaraEnvironment environment = varnel::testing::FolderEnvironment(
        dir.path(), [now] { return now; }, dialogs, store);
    environment.recoveryInterval = argc > 4 ? QString::fromLatin1(argv[4]).toInt() : 50;

    QTimer poll;
    return RunSondara(environment, [&](TSondaraWindows& windows) {
        TSondaraMainWindow& nav = *windows.FNav;
        TVarnelCanvas& canvas = *windows.Canvas();
        if (mode == "draw") {
            const int user = nav.View().UserShapeLayer;
            canvas.DrawPolyline({{10, 10}, {60, 20}, {90, 70}}, user, false);
            canvas.DrawPolyline({{100, 100}, {160, 120}, {130, 170}}, user, true);
            canvas.DrawLine(5, 95, 45, 55, user);
            canvas.DrawCircle(70, 40, 12.5, user);
            const QString copy = RecoveryCopyName(windows.Paths());
            const std::string drawn = UserShapeRecords(canvas);
            QObject::connect(&poll, &QTimer::timeout, &nav, [&nav, &poll, copy, drawn] {
                if (UserShapeRecordsIn(copy) != drawn) {
                    nav.WriteRecoveryCopy(); // nothing while a copy is under way
                    return;
                }
                poll.stop();
                PrintShapes(drawn);
                Print("READY");
            });
            poll.start(20);
        } else if (mode == "start") {
            QTimer::singleShot(0, &nav, [&nav, &canvas] {
                PrintShapes(UserShapeRecords(canvas));
                Print("SHOWN");
                nav.close();
            });
        } else if (mode == "restart") {
            QTimer::singleShot(0, &nav, [&nav] { nav.bRestartClick(); });
        }
    });
}
