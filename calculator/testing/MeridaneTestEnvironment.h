// A Meridane environment for window tests: the settings file and the work and program folders in a
// temporary folder of its own, a clock the test sets, and a scripted dialog seam that is not
// installed process-wide. Sets built over two of these share nothing.
#pragma once

#include "calculator/MeridaneWindows.h"
#include "platform/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTime>

namespace varnel::testing {

class TMeridaneTestEnvironment {
  public:
    TMeridaneTestEnvironment() = default;
    TMeridaneTestEnvironment(const TMeridaneTestEnvironment&) = delete;
    TMeridaneTestEnvironment& operator=(const TMeridaneTestEnvironment&) = delete;

    QTemporaryDir folder;
    TScriptedDialogs dialogs{TScriptedDialogs::TNotInstalled{}};
    QDateTime now{QDate(2024, 3, 7), QTime(9, 45, 12)}; // what the windows' clock reads

    // The settings file: "Meridane.INI" in the folder.
    QString IniFile() const { return folder.filePath(QStringLiteral("Meridane.INI")); }

    // The environment of a windows object; it reads this object, which must outlive the windows.
    TMeridaneEnvironment Environment() {
        TMeridaneEnvironment e;
        e.iniFile = IniFile();
        e.programFolder = folder.path();
        e.workFolder = folder.path();
        e.now = [this] { return now; };
        e.dialogs = &dialogs;
        return e;
    }
};

// The fixture of a window test: an environment of its own, and closing the last window does not
// end the program.
class TMeridaneWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    QString Ini() const { return kit_.IniFile(); }
    TMeridaneEnvironment Env() { return kit_.Environment(); }
    TMeridaneTestEnvironment kit_;
    const QTemporaryDir& dir_ = kit_.folder;
    TScriptedDialogs& dialogs_ = kit_.dialogs;
};

} // namespace varnel::testing
