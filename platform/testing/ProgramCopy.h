// A program started in tests as a user starts it: its executable copied into a folder of its own
// (its INI file beside it), a home folder of its own, no display.
#pragma once

#include "platform/testing/EventWait.h"
#include <QProcess>
#include <QString>

#include <QTemporaryDir>

namespace varnel::testing {

class TProgramCopy {
  public:
    // Copies `executable` as `name` into a new temporary folder, with an empty home folder beside.
    TProgramCopy(const QString& executable, const QString& name);
    bool Ok() const { return ok_; }
    QString Program() const { return program_; }
    QString IniFile() const { return program_ + QStringLiteral(".INI"); }
    QString Home() const { return dir_.filePath(QStringLiteral("home")); }

    // A variable the copy starts with, in place of the inherited or offscreen one.
    void SetEnvironment(const QString& key, const QString& value) { extra_.insert(key, value); }
    // Starts the copy (offscreen, standard error kept) and waits until it handles SIGTERM itself,
    // at most `timeoutMs`.
    bool StartAndWaitForTerminateHandler(int timeoutMs = kHangMs);
    // Sends SIGTERM; true when the program ended by itself (exit code 0, no crash) within `timeoutMs`.
    bool TerminateAndWait(int timeoutMs);
    // What the program wrote to standard error so far.
    QString ErrorOutput();

  private:
    QTemporaryDir dir_;
    QString program_;
    QProcess process_;
    QProcessEnvironment extra_;
    QByteArray error_;
    bool ok_ = false;
};

} // namespace varnel::testing
