/*
 * Starts Xvfb on a display it picks itself, then openbox on that display, and waits for each to be
 * ready by polling without an event loop. StartForThisProcess also points this process's Qt at the
 * display and records the earlier values of the extra variables it sets. The destructor puts those
 * variables back, then stops openbox and then Xvfb. Display holds a value only after Start has got
 * as far as reading the display number.
 */
#include "platform/testing/XServer.h"

#include "platform/testing/EventWait.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <functional>

namespace varnel::testing {

namespace {

// Asks the process to end, waits up to kHangMs, and only then kills it and waits again. A process
// that was never started or has already ended is left alone.
void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(kHangMs)) {
        process.kill();
        process.waitForFinished(kHangMs);
    }
}

// Polls `done` until it holds or only a hang would still be waiting (no event loop needed).
bool Until(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Once kHangMs has passed it returns false without checking `done` again, so a condition
        // that comes true in the last sleep still counts as a failure.
        if (clock.elapsed() > kHangMs) return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

// Both programs must be found on the PATH. `why` is written only on failure and is left as it was
// on success.
bool TXServer::Installed(QString& why) {
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return true;
    why = QStringLiteral("Xvfb or openbox is not installed (packages xvfb, openbox)");
    return false;
}

bool TXServer::Start(int width, int height, QString& why) {
    if (!Installed(why)) return false;
    // The server picks a free display itself and writes its number once it takes connections.
    server_.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The number is collected over several polls because it may arrive in pieces. A newline marks
    // it complete, so stdout "7\n" gives the display ":7".
    QByteArray number;
    Until([&] {
        // waitForReadyRead lets QProcess read Xvfb's output without an event loop, and it bounds
        // each poll at 20 ms.
        server_.waitForReadyRead(20);
        number += server_.readAllStandardOutput();
        return number.contains('\n') || server_.state() == QProcess::NotRunning;
    });
    // No newline means that Xvfb ended or the wait ran out, and stderr is then the only reason at
    // hand.
    if (!number.contains('\n')) {
        why = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // openbox runs its start-up command once it has taken the screen (the folder's name holds the
    // application's, blanks too, once an application has been named).
    const QString ready = home_.filePath(QStringLiteral("ready"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // HOME is the temporary folder, so openbox runs with that folder as its home rather than the
    // user's.
    env.insert(QStringLiteral("HOME"), home_.path());
    manager_.setProcessEnvironment(env);
    manager_.start(QStandardPaths::findExecutable(QStringLiteral("openbox")),
                   {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(ready)});
    // The file appears only once openbox has run its start-up command; openbox ending first stops
    // the wait early.
    Until([&] { return QFileInfo::exists(ready) || manager_.state() == QProcess::NotRunning; });
    if (!QFileInfo::exists(ready)) {
        why = QStringLiteral("openbox did not take the screen: ") +
              QString::fromLocal8Bit(manager_.readAllStandardError());
        return false;
    }
    return true;
}

bool TXServer::StartForThisProcess(int width, int height, QString& why, const QProcessEnvironment& also) {
    if (!Start(width, height, why)) return false;
    // DISPLAY and QT_QPA_PLATFORM are not recorded in before_, so the destructor leaves them set;
    // only `also`'s variables are recorded and restored.
    qputenv("DISPLAY", display_.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    for (const QString& key : also.keys()) {
        const QByteArray name = key.toLocal8Bit();
        // An unset variable is recorded as nullopt, so the destructor unsets it again instead of
        // leaving it set to an empty value.
        before_.emplace_back(name, qEnvironmentVariableIsSet(name.constData())
                                       ? std::optional<QByteArray>(qgetenv(name.constData()))
                                       : std::nullopt);
        qputenv(name.constData(), also.value(key).toLocal8Bit());
    }
    return true;
}

TXServer::~TXServer() {
    for (const auto& [name, value] : before_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    // openbox is stopped before Xvfb, and only after the environment has been put back.
    Stop(manager_);
    Stop(server_);
}

} // namespace varnel::testing
