// Tervalis's windows as members of one object that the program's entry creates, in start-up order,
// under the names the program's design gives them. A window that reads another gets this object at
// construction; nothing is global, so a test builds a fresh set and two sets can live side by side.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace varnel {

class TDialogSeam;
class TTervalisMainWindow;
class TTervalisAboutWindow;
class TAverageWindow;

// What the windows take from outside; empty members take the program's defaults.
struct TTervalisEnvironment {
    QString iniFile;                // the settings file: the executable's path + ".INI"
    QString surveyRoot;             // the folder of the day folders: SurveyRoot()
    QDate startDate;                // the terminal log's day, fixed at start: ClockNow()'s date
    std::function<QDateTime()> now; // the clock of the terminal's time stamps: ClockNow()
    TDialogSeam* dialogs = nullptr; // message boxes: the program's seam, Dialogs()
};

class TTervalisWindows {
  public:
    explicit TTervalisWindows(TTervalisEnvironment environment = {});
    ~TTervalisWindows();
    TTervalisWindows(const TTervalisWindows&) = delete;
    TTervalisWindows& operator=(const TTervalisWindows&) = delete;

    // The environment with its defaults filled in.
    const TTervalisEnvironment Environment;
    QDateTime Now() const { return Environment.now(); }
    TDialogSeam& Dialogs() const { return *Environment.dialogs; }

    // Shows the main window centred on the screen's available area at the width it shows with, its
    // frame whole on it: the inside no larger than the area leaves beside the frame it takes or may
    // take, never below the content's minimum, wider where the status texts the show set need it
    // and the screen has room; once a window manager has framed it, centred and kept on the screen
    // with that frame. After every status change it stays whole on the screen: the status texts take
    // no more lines than the screen leaves room for, and the height a wrapped text took is given
    // back once it takes fewer lines. No place is stored.
    void ShowMainWindow();

    // The windows in start-up order; fAbout and fAverage belong to fIOMonitor.
    std::unique_ptr<TTervalisMainWindow> fIOMonitor;
    TTervalisAboutWindow* fAbout = nullptr;
    TAverageWindow* fAverage = nullptr;
};

} // namespace varnel
