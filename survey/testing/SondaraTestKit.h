// A fresh set of Sondara's windows for one test: its own survey root and settings file, a set clock,
// the session paths of the clock's date at set-up, scripted dialogs and a keyring that answers from
// memory, all given to the windows through their environment.
#pragma once

#include "platform/SurveyFolders.h"
#include "platform/testing/ScriptedDialogs.h"
#include "positioning/NTRIPPasswordStore.h"
#include "survey/SondaraWindows.h"
#include "survey/testing/GridSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace varnel {
class TSondaraMainWindow;
class TSurveySession;
class TVarnelCanvas;
} // namespace varnel

namespace varnel::testing {

class TMemoryPasswordStore : public TPasswordStore {
  public:
    bool Available() override { return true; }
    std::optional<QString> Read(const QString& key) override {
        return secrets.contains(key) ? std::optional<QString>(secrets.value(key)) : std::nullopt;
    }
    bool Write(const QString& key, const QString& secret) override {
        secrets[key] = secret;
        return true;
    }
    bool Remove(const QString& key) override {
        secrets.remove(key);
        return true;
    }
    QMap<QString, QString> secrets;
};

// The environment of a set of windows on a test's folder, in this process or in a program the test
// starts: the settings file Sondara.INI and the survey root home/VQZ/ in `folder`, the clock `now` (the
// day folders of its date at the call), the dialogs and the keyring given, NTRIP profiles beside.
TSondaraEnvironment FolderEnvironment(const QString& folder, std::function<QDateTime()> now,
                                      TDialogSeam& dialogs, TPasswordStore& store);

// "$" + body + "*" + its checksum + CR LF, as a receiver sends a sentence.
std::string NmeaSentence(const std::string& body);
// A GGA at latitude/longitude (degrees, north and east) with the given quality.
std::string GgaSentence(double lat, double lon, int quality, double altitude = 545.4,
                        double separation = 46.9);
// Port tabs that apply (a fresh settings file leaves them empty): 9600 8N1, priority "Normal", delay 5,
// no logs, DTR and RTS off; the ports' paths are the caller's.
void FillPortTabs(TSondaraWindows& windows);
// The texts the main window's status bar shows now: its panels' and the status texts beside them.
QStringList StatusBarTexts(const TSondaraMainWindow& nav);
// Runs the polls of the session's open ports until both take new input: after an open they first drop
// what waited in the devices. Nothing to wait for on a closed port.
bool PortsSettled(TSurveySession& session);

class SondaraTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The environment Start gives the windows: the test's folder, clock, dialogs and keyring.
    TSondaraEnvironment Environment();
    // Creates the windows and shows the main window, as the program's entry does.
    std::unique_ptr<TSondaraWindows> Start();
    // Closes the main window (its close handler runs) and destroys the windows.
    void Stop(std::unique_ptr<TSondaraWindows>& windows);

    QString IniFile() const { return dir.filePath("Sondara.INI"); }
    QString Root() const { return dir.filePath("home/VQZ/"); }
    // The session's day folders: the set-up date's, under Root().
    SessionPaths Paths() const { return SessionPaths::Build(startDate_, Root()); }
    // The bytes of the event log of the clock's date in the session's LOG folder.
    QByteArray EventLog() const;
    // The event log's texts, without the "Auto Event:" prefix and the stamp.
    QStringList LogTexts() const;
    static QByteArray FileBytes(const QString& path);

    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    TMemoryPasswordStore store;
    QDateTime now{QDate(2024, 5, 1), QTime(9, 5, 30)};

  private:
    QDate startDate_;
};

// A started set of windows for each test: the main window and its canvas at hand.
class SondaraWindowTest : public SondaraTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A click on the canvas at the world point (x, y).
    void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton);

    std::unique_ptr<TSondaraWindows> w;
    TSondaraMainWindow* nav = nullptr;
    TSurveySession* session = nullptr;
    TVarnelCanvas* canvas = nullptr;
};

} // namespace varnel::testing
