#include "platform/testing/XServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <functional>

namespace varnel::testing {

namespace {

void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

bool TXServer::Start(int width, int height, QString& why) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        why = QStringLiteral("Xvfb or openbox is not installed (packages xvfb, openbox)");
        return false;
    }
    for (int n = 79; n < 250 && display_.isEmpty(); n += 7) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
        server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000)) break;
        if (WaitFor([&] { return QFileInfo::exists(socket) || server_.state() != QProcess::Running; },
                    5000) &&
            server_.state() == QProcess::Running)
            display_ = QStringLiteral(":%1").arg(n);
        else
            Stop(server_);
    }
    if (display_.isEmpty()) {
        why = QStringLiteral("no X server could start");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home_.path());
    manager_.setProcessEnvironment(env);
    manager_.start(openbox, QStringList());
    // openbox takes the screen within a moment; one that ends at once cannot.
    if (!manager_.waitForStarted(5000) || manager_.waitForFinished(1500)) {
        why = QStringLiteral("openbox could not start");
        return false;
    }
    return true;
}

TXServer::~TXServer() {
    Stop(manager_);
    Stop(server_);
}

} // namespace varnel::testing
