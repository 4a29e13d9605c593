/*
 * Copies an executable into a temporary folder, with program and home subfolders, and runs it
 * there with HOME set to that home and Qt's offscreen platform. It then reads /proc until the
 * process catches SIGTERM, so that a test sends the signal only once the program will handle it.
 * TerminateAndWait sends the signal and judges how the program ended. Standard error is collected
 * into `error_` across calls.
 */
#include "platform/testing/ProgramCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace varnel::testing {
namespace {

// Whether the process catches `signal` (the SigCgt mask of /proc/<pid>/status).
bool CatchesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            // Bit n-1 of the mask stands for signal n: SIGTERM (15) is bit 14.
            return ok && (mask >> (signal - 1) & 1u) != 0;
        }
    return false;
}

} // namespace

TProgramCopy::TProgramCopy(const QString& executable, const QString& name) {
    program_ = dir_.filePath(QStringLiteral("program/") + name);
    ok_ = dir_.isValid() && QDir(dir_.path()).mkpath(QStringLiteral("program")) &&
          QDir(dir_.path()).mkpath(QStringLiteral("home")) && QFile::copy(executable, program_);
}

bool TProgramCopy::StartAndWaitForTerminateHandler(int timeoutMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Home());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The extra variables go in last, so they replace HOME and the platform.
    env.insert(extra_);
    process_.setProcessEnvironment(env);
    process_.start(program_, QStringList());
    if (!process_.waitForStarted(kHangMs)) return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
        if (CatchesSignal(process_.processId(), SIGTERM)) return true;
        QThread::msleep(20);
    }
    return false;
}

bool TProgramCopy::TerminateAndWait(int timeoutMs) {
    process_.terminate();
    const bool ended = process_.waitForFinished(timeoutMs);
    error_ += process_.readAllStandardError();
    // On timeout the process is killed and waited for, so that it does not outlive the test. That
    // case counts as a failure.
    if (!ended) {
        process_.kill();
        process_.waitForFinished(5000);
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QString TProgramCopy::ErrorOutput() {
    error_ += process_.readAllStandardError();
    return QString::fromLocal8Bit(error_);
}

} // namespace varnel::testing
