// Meridane: the office geodetic calculator (conversions, fitting, batch conversion, log merge).
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "platform/Application.h"
#include "platform/SaveFile.h"
#include "platform/TerminateSignal.h"

#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <memory>

namespace {

// With MERIDANE_STARTUP_REPORT naming a file, the program writes what it started with (caption,
// page, windows in creation order, tray hint) into that file once running, then exits as "Exit"
// does. The end-to-end test reads it; the program has no other way to show its state offscreen.
void ReportStartAndExit(const varnel::TMeridaneWindows& windows, const QString& path) {
    const QString report = QStringLiteral("caption=%1\npage=%2\nwindows=%3\ntray=%4\n")
                               .arg(windows.GeoForm->windowTitle())
                               .arg(windows.GeoForm->TabDatum->currentIndex())
                               .arg(windows.CreationOrder().join(u','))
                               .arg(windows.GeoForm->TrayIcon1->toolTip());
    varnel::WriteWholeFile(path, report.toUtf8());
    windows.GeoForm->Exit1Click();
}

} // namespace

int main(int argc, char** argv) {
    varnel::TApplication app(argc, argv, QStringLiteral("Varnel Meridane"));
    const QString report = qEnvironmentVariable("MERIDANE_STARTUP_REPORT");
    // A terminate signal (log-out, kill) closes the main window, which saves the settings.
    varnel::InstallTerminateHandler();
    varnel::Guarded([&] {
        varnel::TMeridaneWindows windows;
        varnel::CloseOnTerminate(windows.GeoForm);
        windows.GeoForm->showMaximized();
        if (!report.isEmpty())
            QTimer::singleShot(0, windows.GeoForm, [&] {
                varnel::Guarded(windows.Dialogs(), [&] { ReportStartAndExit(windows, report); });
            });
        QApplication::exec();
        varnel::CloseOnTerminate(nullptr);
    });
    return 0;
}
