// Sondara's run, from the settings lock to the end of its event loop: what the program's entry does
// once the application object and the environment exist (and what a test's run of the program does).
#pragma once

#include <QString>
#include <functional>

namespace varnel {

struct TSondaraEnvironment;
class TSondaraWindows;

// What a start on settings that a running Sondara holds says.
QString AlreadyRunningText(const QString& iniFile);

// Takes the settings lock first (SettingsLock.h). While another run holds it, the start says so
// through the environment's dialogs (AlreadyRunningText) and returns 1, having touched no file, port
// or setting. Then the style, the windows, the main window shown (`started` runs then) and the event
// loop until the main window has closed; the lock goes when the loop ends, before the windows do (a
// restart's copy starts then). A lock file that cannot be made does not stop the start: the event
// log says so. Returns the event loop's result; 1 after an error that the dialogs showed.
int RunSondara(const TSondaraEnvironment& environment,
               const std::function<void(TSondaraWindows&)>& started = {});

} // namespace varnel
