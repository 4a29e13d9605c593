// A terminate signal (SIGTERM at log-out or shutdown, SIGINT) ends a program as a close of its main
// window does: the window's close handling saves what it saves on a close by the user, then the event
// loop ends. From the signal on, the program waits for no one: the dialog seam shows no box (its text
// goes to standard error) and a close that would hide the window to the tray closes it.
//
//   varnel::TApplication app(argc, argv, ...);
//   varnel::InstallTerminateHandler();          // as early as the event loop can carry it
//   TWindows windows;
//   varnel::CloseOnTerminate(windows.Main);     // a signal that came meanwhile closes it now
//   app.exec();
//   varnel::CloseOnTerminate(nullptr);
#pragma once

class QWidget;

namespace varnel {

// Installs the handlers of SIGTERM and SIGINT (once per process; later calls do nothing). The
// handler only wakes the event loop, where the close runs on the main thread. Needs the application
// object.
void InstallTerminateHandler();
// The window that a terminate signal closes (nullptr: none). When a signal has already come, the
// window is closed and the event loop ended as soon as the loop runs.
void CloseOnTerminate(QWidget* mainWindow);
// True once a terminate signal has come: the program is ending and must not wait for the user.
bool TerminateRequested();

} // namespace varnel
