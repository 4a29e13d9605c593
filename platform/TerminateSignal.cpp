#include "platform/TerminateSignal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace varnel {
namespace {

int g_pipe[2] = {-1, -1}; // written by the signal handler, read on the main thread
bool g_requested = false;
bool g_closing = false;
QPointer<QWidget> g_target;

void Handler(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

// Closes the main window as the user would (its close handling saves) and ends the event loop, also
// when the close was refused: the session is ending.
void CloseTarget() {
    if (g_closing || g_target.isNull()) return;
    g_closing = true;
    g_target->close();
    g_closing = false;
    // Every running loop ends, a modal box's too; no other window is asked (quit() would ask them
    // all and stop at the first that stays open). Queued, so it runs inside a loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

} // namespace

void InstallTerminateHandler() {
    if (g_pipe[0] >= 0 || QCoreApplication::instance() == nullptr) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[0], &byte, 1);
        g_requested = true;
        CloseTarget();
    });
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void CloseOnTerminate(QWidget* mainWindow) {
    g_target = mainWindow;
    if (g_requested && mainWindow) QTimer::singleShot(0, mainWindow, [] { CloseTarget(); });
}

bool TerminateRequested() {
    return g_requested;
}

} // namespace varnel
