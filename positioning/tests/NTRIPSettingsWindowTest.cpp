/*
 * Drives the NTRIP settings window through its settings file, profile file, password store, log,
 * connection, output port, base station records and RTCM report, with all files in a temporary
 * folder. The fixture builds each window from an environment that names those files, a fake
 * password store and, when a test wants them, a clock and an outside client. Opening a window
 * first destroys the previous one, whose final save then lands in the files the next one reads.
 * The update timer is stopped so tests call its handler themselves; a local test caster serves the
 * network side, and a pseudo-terminal pair stands in for serial ports.
 */
#include "positioning/NTRIPSettingsWindow.h"
#include "platform/IniFile.h"
#include "platform/SurveyFolders.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/ScriptedDialogs.h"
#include "positioning/RtcmReportWindow.h"
#include "positioning/VarnelSerialGPS.h"
#include "positioning/testing/QtPrint.h"
#include "positioning/testing/RtcmFrames.h"
#include "positioning/testing/TestCaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>

using varnel::testing::TPtyPair;

using namespace varnel;

namespace {

// A keyring for tests; Available false stands for a desktop without a keyring service.
class FakeStore : public TPasswordStore {
  public:
    bool available = true;
    QMap<QString, QString> secrets;
    bool Available() override { return available; }
    // Keys used by these tests are "NTRIP password" for the settings file and "NTRIP profile "
    // followed by a profile's name.
    std::optional<QString> Read(const QString& key) override {
        if (!available || !secrets.contains(key)) return std::nullopt;
        return secrets.value(key);
    }
    bool Write(const QString& key, const QString& secret) override {
        if (!available) return false;
        secrets[key] = secret;
        return true;
    }
    // Removal goes ahead whatever available says; only the return value follows it.
    bool Remove(const QString& key) override {
        secrets.remove(key);
        return available;
    }
};

// Permission bits of the file, e.g. 0600 for read and write by the owner only, or -1 when stat
// fails.
int FileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Empty when the file cannot be opened, so a missing file reads as empty.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only leaves the helper on failure; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Log lines without their "hh:nn:ss " stamp.
QStringList LogTexts(const TNTRIPSettingsWindow& w) {
    QStringList texts;
    for (const QString& line : w.LogLines())
        texts << line.mid(9);
    return texts;
}

// Station 7 with x, y, z coordinates that the expected log lines show as 41°, 29° and 100 m.
const rtcmtest::Arp kBase{7, 4216249.9107, 2337105.4887, 4162488.8066};

} // namespace

// Members end in reverse order, so the window goes before the client it may show, the store and
// the folder; TearDown destroys it still earlier.
class NTRIPSettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    FakeStore store;
    TScriptedDialogs dialogs;
    // A client its owner holds and feeds, as Sondara's live survey does; the window shows it.
    std::unique_ptr<TVarnelNTRIPClient> owner;
    std::unique_ptr<TNTRIPSettingsWindow> window;
    std::function<QDateTime()> now; // the window's clock when set, else the system clock

    QString Ini() const { return dir.filePath("Sondara.INI"); }
    QString Profiles() const { return dir.filePath("profiles.txt"); }
    // The window on its own client, or on `client` when one is given.
    TNTRIPSettingsWindow& Open(TVarnelNTRIPClient* client = nullptr) {
        // The old window is destroyed first, so its final save is in the files before the new one
        // reads them.
        window.reset();
        TNTRIPSettingsEnvironment env;
        env.client = client;
        env.iniFileName = Ini();
        env.profilesFileName = Profiles();
        env.passwordStore = &store;
        env.surveyRoot = dir.filePath("VQZ");
        env.now = now;
        window = std::make_unique<TNTRIPSettingsWindow>(nullptr, env);
        window->tmrUpdate->stop(); // the tests run its handler themselves
        // Reconnect attempts come at most once a minute while a test runs.
        window->Client->ReconnectTimer->setInterval(60000);
        return *window;
    }
    QStringList Log() const { return LogTexts(*window); }
    // Destroys the window, with its last save and log lines, while the clock, store and folder
    // still exist.
    void TearDown() override { window.reset(); }
};

TEST_F(NTRIPSettingsTest, DefaultsWithoutIniFile) {
    TNTRIPSettingsWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), "Varnel NTRIP Client");
    EXPECT_FALSE(w.edtServer->text().isEmpty());
    EXPECT_EQ(w.edtPort->text(), "2101");
    EXPECT_EQ(w.edtLatitude->text(), "0.0");
    // With no settings file the position comes from the GNSS receiver, so the coordinate fields
    // are read-only.
    EXPECT_TRUE(w.rbFromGPS->isChecked());
    EXPECT_TRUE(w.edtLatitude->isReadOnly());
    EXPECT_EQ(w.boxOutputBaud->currentText(), "115200");
    EXPECT_EQ(w.boxOutputPort->itemText(0), "This port (GPS)");
    // Only the "<New Profile>" item, as no profile file exists.
    EXPECT_EQ(w.boxProfile->count(), 1);
    EXPECT_EQ(w.boxProfile->itemText(0), "<New Profile>");
    EXPECT_EQ(w.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(w.chkOutputPort->isChecked());
    EXPECT_FALSE(w.AutoConnectPending);
    EXPECT_EQ(Log().last(), "Varnel NTRIP Client initialized");
}

// Fault guarded: the window was 409 x 498 with minimise and maximise buttons; the frame is a single
// fixed border with the close button only, 498 high and 320 wide unless the controls need more.
TEST_F(NTRIPSettingsTest, FixedFrameWithTheCloseButtonOnly) {
    TNTRIPSettingsWindow& w = Open();
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.windowTitle(), "Varnel NTRIP Client");
    w.show();
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.height(), TNTRIPSettingsWindow::kClientHeight);
    // The width is kClientWidth unless the layout needs more, while the height stays fixed.
    EXPECT_EQ(w.width(), std::max(TNTRIPSettingsWindow::kClientWidth, w.layout()->minimumSize().width()));
    const QPixmap shot = w.grab();
    EXPECT_EQ(shot.size(), w.size());
    // Every control lies inside the client area.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow()) continue;
        const QRect area(child->mapTo(&w, QPoint(0, 0)), child->size());
        EXPECT_TRUE(w.rect().contains(area)) << child->objectName().toStdString();
    }
    std::printf("NTRIP settings client area: %d x %d (layout minimum width %d)\n", w.width(), w.height(),
                w.layout()->minimumSize().width());
    // A screenshot is written only when that environment variable names a folder.
    if (const char* dir = std::getenv("VARNEL_SCREENSHOT_DIR"))
        shot.save(QString(dir) + "/ntrip_settings.png");
}

TEST_F(NTRIPSettingsTest, IniRoundTripKeepsThePasswordInTheKeyring) {
    TNTRIPSettingsWindow& w = Open();
    w.edtServer->setText("caster.example");
    w.edtPort->setText("2102");
    w.edtUsername->setText("surveyor");
    w.edtPassword->setText("s3cr3t");
    w.boxMountpoint->setEditText("MOUNT");
    w.rbManual->setChecked(true);
    w.edtLatitude->setText("41.5");
    w.edtLongitude->setText("29.25");
    w.boxOutputBaud->setCurrentIndex(2);
    // The settings file gets an empty Password entry and CRLF line ends, while the secret goes to
    // the store under "NTRIP password".
    w.SaveSettings();
    const QByteArray ini = FileBytes(Ini());
    EXPECT_FALSE(ini.contains("s3cr3t"));
    EXPECT_TRUE(ini.contains("Password=\r\n"));
    EXPECT_EQ(store.secrets.value("NTRIP password"), "s3cr3t");
    TIniFile file(Ini());
    EXPECT_EQ(file.ReadString("NTRIP", "MountPoint", ""), "MOUNT");
    // The baud box is stored as its index: 2, which reads back as 19200.
    EXPECT_EQ(file.ReadInteger("NTRIP", "OutputBaud", -1), 2);
    EXPECT_EQ(file.ReadString("NTRIP", "UseManualPosition", ""), "1");

    TNTRIPSettingsWindow& again = Open(); // the old window saves once more as it goes
    EXPECT_EQ(again.edtServer->text(), "caster.example");
    EXPECT_EQ(again.edtPort->text(), "2102");
    EXPECT_EQ(again.edtUsername->text(), "surveyor");
    EXPECT_EQ(again.edtPassword->text(), "s3cr3t");
    EXPECT_EQ(again.boxMountpoint->currentText(), "MOUNT");
    EXPECT_TRUE(again.rbManual->isChecked());
    EXPECT_FALSE(again.edtLatitude->isReadOnly());
    EXPECT_TRUE(again.Client->ManualPosition);
    EXPECT_EQ(again.edtLatitude->text(), "41.5");
    EXPECT_EQ(again.edtLongitude->text(), "29.25");
    EXPECT_EQ(again.boxOutputBaud->currentText(), "19200");
    // No log line may show the password.
    for (const QString& line : again.LogLines())
        EXPECT_FALSE(line.contains("s3cr3t"));
}

TEST_F(NTRIPSettingsTest, WithoutKeyringThePasswordStaysInAnOwnerOnlyFile) {
    store.available = false;
    WriteFile(Ini(), "[NTRIP]\r\nServer=h\r\n");
    // The file starts readable by group and others (0644), so the save has to narrow it.
    ASSERT_TRUE(QFile::setPermissions(Ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    TNTRIPSettingsWindow& w = Open();
    w.edtPassword->setText("s3cr3t");
    w.SaveSettings();
    // Without a keyring the password is written into the settings file itself.
    EXPECT_TRUE(FileBytes(Ini()).contains("Password=s3cr3t"));
    EXPECT_EQ(FileMode(Ini()), 0600);
    w.edtServer->setText("other"); // another rewrite of the file keeps its mode
    w.SaveSettings();
    EXPECT_EQ(FileMode(Ini()), 0600);
    window.reset();
    EXPECT_EQ(Open().edtPassword->text(), "s3cr3t");
}

TEST_F(NTRIPSettingsTest, WithoutKeyringThePlainPasswordIsToldOncePerFile) {
    store.available = false;
    // The log line expected once for each file that ends up holding a plain password.
    const auto notice = [](const QString& file) {
        return "No keyring available: the password is kept in " + file + ", readable only by you.";
    };
    WriteFile(Ini(), "[NTRIP]\r\nServer=h\r\nPassword=s3cr3t\r\n");
    // Profile lines hold name, host, port, user, password, latitude and longitude, separated by
    // tabs; this one carries the plain password pw.
    WriteFile(Profiles(), "a:1\ta\t1\t\tpw\t0\t0\r\n");
    TNTRIPSettingsWindow& w = Open();
    EXPECT_EQ(Log().count(notice(Ini())), 1) << "a password found in the file";
    EXPECT_EQ(Log().count(notice(Profiles())), 1);
    w.SaveSettings();
    w.SaveProfile();
    // Saving and reloading adds no second notice for either file.
    w.LoadProfiles();
    EXPECT_EQ(Log().count(notice(Ini())), 1) << "once per run";
    EXPECT_EQ(Log().count(notice(Profiles())), 1);

    // A password first typed in this run: told at the save that keeps it in the file.
    window.reset(); // its last save writes the files once more
    // With both files gone no password is on disk when the fresh window opens, so it logs no
    // notice.
    std::remove(QFile::encodeName(Ini()).constData());
    std::remove(QFile::encodeName(Profiles()).constData());
    TNTRIPSettingsWindow& fresh = Open();
    EXPECT_FALSE(Log().join('|').contains("No keyring available"));
    fresh.edtPassword->setText("typed");
    fresh.SaveSettings();
    EXPECT_EQ(Log().count(notice(Ini())), 1);
    fresh.SaveProfile();
    EXPECT_EQ(Log().count(notice(Profiles())), 1);

    // With a keyring nothing is said.
    store.available = true;
    TNTRIPSettingsWindow& keyring = Open();
    keyring.edtPassword->setText("typed");
    keyring.SaveSettings();
    keyring.SaveProfile();
    EXPECT_FALSE(Log().join('|').contains("No keyring available"));
}

TEST_F(NTRIPSettingsTest, APlainPasswordFromAnOldFileMovesIntoTheKeyring) {
    // A password found in the file moves into the store on opening, and the file is rewritten
    // without it.
    WriteFile(Ini(), "[NTRIP]\r\nServer=h\r\nPassword=old\r\n");
    TNTRIPSettingsWindow& w = Open();
    EXPECT_EQ(w.edtPassword->text(), "old");
    EXPECT_EQ(store.secrets.value("NTRIP password"), "old");
    EXPECT_FALSE(FileBytes(Ini()).contains("old"));
}

TEST_F(NTRIPSettingsTest, ProfilesAreFoundByName) {
    // The stray line has no tab: it stays in the file but is not offered, so the box holds "<New
    // Profile>" and two names.
    WriteFile(Profiles(), "a stray line without tab\r\n"
                          "u@h1:2101\th1\t2101\tu\t\t41.1\t29.1\r\n"
                          "h2:2102\th2\t2102\t\tplain\t1.5\t2.5\r\n");
    TNTRIPSettingsWindow& w = Open();
    ASSERT_EQ(w.boxProfile->count(), 3);
    EXPECT_EQ(w.boxProfile->itemText(1), "u@h1:2101");
    EXPECT_EQ(w.boxProfile->currentIndex(), 1);
    EXPECT_NE(w.edtServer->text(), "h1") << "selecting from code fills nothing";
    // The plain password moved into the keyring, the file keeps an empty field.
    EXPECT_EQ(store.secrets.value("NTRIP profile h2:2102"), "plain");
    EXPECT_FALSE(FileBytes(Profiles()).contains("plain"));
    EXPECT_TRUE(FileBytes(Profiles()).startsWith("a stray line without tab\r\n"));

    // Mended: item 2 is the line named "h2:2102", not the file's second line.
    w.boxProfile->setCurrentIndex(2);
    // Changing the index from code runs no handler, so the change handler is called directly.
    w.boxProfileChange();
    EXPECT_EQ(w.edtServer->text(), "h2");
    EXPECT_EQ(w.edtPort->text(), "2102");
    EXPECT_EQ(w.edtUsername->text(), "");
    EXPECT_EQ(w.edtPassword->text(), "plain");
    EXPECT_EQ(w.edtLatitude->text(), "1.5");
    EXPECT_EQ(w.edtLongitude->text(), "2.5");
}

TEST_F(NTRIPSettingsTest, SavingAProfileReplacesTheLineOfTheSameName) {
    TNTRIPSettingsWindow& w = Open();
    w.edtServer->setText("h1");
    w.edtPort->setText("2101");
    w.edtUsername->setText("u");
    w.edtPassword->setText("pw1");
    // Names take the form user@host:port, or host:port without a user; saving again under the same
    // name replaces its line.
    w.SaveProfile();
    w.edtLatitude->setText("40.0");
    w.edtPassword->setText("pw2");
    w.SaveProfile();
    w.edtUsername->setText("");
    // An empty user gives the new name h1:2101 and a second line; the password fields in the file
    // stay empty while the store holds the passwords.
    w.SaveProfile();
    EXPECT_EQ(FileBytes(Profiles()), "u@h1:2101\th1\t2101\tu\t\t40.0\t0.0\r\n"
                                     "h1:2101\th1\t2101\t\t\t40.0\t0.0\r\n");
    EXPECT_EQ(store.secrets.value("NTRIP profile u@h1:2101"), "pw2");
    EXPECT_TRUE(Log().contains("Profile saved: u@h1:2101"));
    EXPECT_EQ(w.boxProfile->currentText(), "h1:2101");
    // "<New Profile>" and the two saved names.
    EXPECT_EQ(w.boxProfile->count(), 3);

    store.available = false; // no keyring: the profile file keeps it, readable by its owner only
    w.edtPassword->setText("pw3");
    // With the store unavailable the password goes into the profile line, and the file's mode
    // narrows to the owner.
    w.SaveProfile();
    EXPECT_TRUE(FileBytes(Profiles()).contains("\tpw3\t"));
    EXPECT_EQ(FileMode(Profiles()), 0600);
}

TEST_F(NTRIPSettingsTest, FailedProfileSaveIsLogged) {
    TNTRIPSettingsWindow& w = Open();
    // The folder "missing" does not exist, so the profile file cannot be written.
    w.ProfilesFileName = dir.filePath("missing/profiles.txt");
    w.SaveProfile();
    EXPECT_EQ(Log().last(), "Error saving profile");
}

TEST_F(NTRIPSettingsTest, LogKeepsTheLast100Lines) {
    TNTRIPSettingsWindow& w = Open();
    // 150 lines leave the last 100, numbered 50 to 149.
    for (int i = 0; i < 150; ++i)
        w.AddLogLine(QString::number(i));
    const QStringList lines = w.LogLines();
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.last().mid(9), "149");
    EXPECT_EQ(lines.first().mid(9), "50");
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d 149$").match(lines.last()).hasMatch());
}

TEST_F(NTRIPSettingsTest, TheLogAndTheDataWatchGoByTheWindowsClock) {
    // The clock outlives the test's body: the window still logs while the fixture ends it.
    const auto clock = std::make_shared<QDateTime>(QDate(2024, 5, 1), QTime(3, 4, 5));
    // The window reads its time through this copy, so moving the clock below moves the window's
    // time as well.
    now = [clock] { return *clock; };
    TNTRIPSettingsWindow& w = Open();
    // Opening stamps the last data time with the window's clock.
    EXPECT_EQ(w.LastDataTime, *clock);
    w.AddLogLine("x");
    EXPECT_EQ(w.LogLines().last(), "03:04:05 x");
    *clock = clock->addSecs(31);
    // A call with no bytes still counts as data and moves the stamp to the new time, 03:04:36.
    w.ClientDataReceived("", 0);
    EXPECT_EQ(w.LastDataTime, *clock);
}

TEST_F(NTRIPSettingsTest, AutoConnectNeedsASavedMountPoint) {
    // AutoConnect on but no MountPoint, so nothing is pending.
    WriteFile(Ini(), "[NTRIP]\r\nAutoConnect=1\r\n");
    EXPECT_FALSE(Open().AutoConnectPending);
    window.reset();
    // An empty Server makes the pending connect fail at once, without any network.
    WriteFile(Ini(), "[NTRIP]\r\nAutoConnect=1\r\nMountPoint=M\r\nServer=\r\n");
    TNTRIPSettingsWindow& w = Open();
    EXPECT_TRUE(w.AutoConnectPending);
    EXPECT_TRUE(Log().contains("Auto-connect enabled - will connect on startup"));
    // The timer handler starts the pending connect once and clears the flag.
    w.tmrUpdateTimer();
    EXPECT_FALSE(w.AutoConnectPending);
    const QStringList log = Log();
    const qsizetype at = log.indexOf("Auto-reconnecting...");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(log.contains("Error: Caster address is empty")) << "the connect ran";
}

TEST_F(NTRIPSettingsTest, ConnectionLifecycle) {
    const std::string frame = rtcmtest::StationFrame(kBase).toStdString();
    std::atomic<bool> release{false};
    // The caster answers ICY 200 OK with one station frame, then reads one line from the client
    // before holding the connection.
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n" + frame);
        c.ReadLine();
        // Held until the silence check below has run while still connected.
        QElapsedTimer held;
        held.start();
        while (!release && held.elapsed() < varnel::testing::kHangMs && !c.WaitClosed(10)) {
        }
    }});
    // Sets release when the test leaves, also through a failed ASSERT, so the caster's loop ends
    // instead of waiting out kHangMs.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } releaseAtEnd{release};
    WriteFile(Ini(),
              QStringLiteral("[NTRIP]\r\nServer=127.0.0.1\r\nPort=%1\r\n").arg(caster.Port()).toLatin1());
    TNTRIPSettingsWindow& w = Open();
    // Without a mount point the click only logs and starts no worker thread.
    w.btnConnectClick();
    EXPECT_EQ(Log().last(), "Please select a mountpoint first");
    EXPECT_EQ(w.Client->WorkerThread, nullptr);

    w.boxMountpoint->setEditText("MOUNT");
    w.edtLatitude->setText("41.5");
    // The longitude text does not parse, so 0 is used, while the log shows the text as typed.
    w.edtLongitude->setText("oops");
    w.btnConnectClick();
    EXPECT_EQ(w.btnConnect->text(), "Disconnect");
    EXPECT_EQ(w.Client->Latitude, 41.5);
    EXPECT_EQ(w.Client->Longitude, 0.0) << "unreadable coordinates give 0";
    EXPECT_TRUE(Log().contains("Position: 41.5, oops"));
    EXPECT_TRUE(Log().contains(QStringLiteral("Connecting to 127.0.0.1:%1/MOUNT").arg(caster.Port())));

    ASSERT_TRUE(WaitFor([&] { return w.ReceivingData; }));
    EXPECT_EQ(w.windowTitle(), "Varnel NTRIP Client - Receiving Data");
    // Once data arrives AutoConnect is turned on, stored in the settings file and logged only
    // once.
    EXPECT_TRUE(w.AutoConnect);
    EXPECT_TRUE(TIniFile(Ini()).ReadBool("NTRIP", "AutoConnect", false));
    EXPECT_EQ(Log().count("Auto-connect enabled for next startup"), 1);
    EXPECT_TRUE(Log().contains("Base #7: 41.00000000, 29.00000000, 100.00m"));
    w.tmrUpdateTimer();
    // Bytes received shows the frame's length, and the progress bar that length divided by 50.
    EXPECT_EQ(w.lblBytesReceivedValue->text(), QString::number(frame.size()));
    EXPECT_EQ(w.pbProgress->value(), int(frame.size() / 50));

    // Silent for 30 s while hidden: the window comes to the front.
    ASSERT_TRUE(w.isHidden());
    // A last data time 31 s back is past the 30 s limit, so the next timer run shows the window.
    w.LastDataTime = QDateTime::currentDateTime().addSecs(-31);
    w.tmrUpdateTimer();
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(Log().last(), "No data received for 30 seconds - showing NTRIP settings");

    // Lost while hidden: shown once more with its log line.
    w.hide();
    // Releasing the caster lets its handler return, and the connection closes.
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !w.ReceivingData; }, varnel::testing::kHangMs));
    EXPECT_FALSE(w.isHidden());
    EXPECT_TRUE(Log().contains("Connection lost - showing NTRIP settings"));
    EXPECT_EQ(w.btnConnect->text(), "Connect");
    EXPECT_EQ(w.windowTitle(), "Varnel NTRIP Client - Disconnected");
}

TEST_F(NTRIPSettingsTest, ManualDisconnectStoresAutoConnectOff) {
    TestCaster caster({[](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\nDATA");
        c.WaitClosed(3000);
    }});
    WriteFile(Ini(), QStringLiteral("[NTRIP]\r\nServer=127.0.0.1\r\nPort=%1\r\nMountPoint=M\r\n")
                         .arg(caster.Port())
                         .toLatin1());
    TNTRIPSettingsWindow& w = Open();
    w.btnConnectClick();
    ASSERT_TRUE(WaitFor([&] { return w.ReceivingData; }));
    const QString caption = w.windowTitle();
    // A second click while receiving disconnects by hand.
    w.btnConnectClick();
    EXPECT_EQ(w.btnConnect->text(), "Connect");
    EXPECT_EQ(caption, "Varnel NTRIP Client - Receiving Data");
    EXPECT_EQ(w.windowTitle(), "Varnel NTRIP Client - Disconnected");
    EXPECT_FALSE(w.ReceivingData);
    EXPECT_FALSE(w.AutoConnect);
    // Read with a default of true, so false shows the setting was written as off.
    EXPECT_FALSE(TIniFile(Ini()).ReadBool("NTRIP", "AutoConnect", true));
    EXPECT_TRUE(Log().contains("Disconnecting (manual)..."));
    EXPECT_FALSE(w.Client->AutoReconnect);
}

TEST_F(NTRIPSettingsTest, FetchSourcesFillsTheMountPoints) {
    TestCaster caster({[](CasterConnection& c) {
        c.ReadRequest();
        // A sourcetable with two STR lines, whose second fields ONE and TWO become the mount
        // points.
        c.Send("SOURCETABLE 200 OK\r\n\r\nSTR;ONE;x\r\nSTR;TWO;y\r\nENDSOURCETABLE\r\n");
        c.WaitClosed(3000);
    }});
    TNTRIPSettingsWindow& w = Open();
    w.edtServer->setText("127.0.0.1");
    w.edtPort->setText(QString::number(caster.Port()));
    w.btnFetchSourcesClick();
    // Both fetch buttons stay disabled until the table has come in.
    EXPECT_FALSE(w.btnFetch->isEnabled());
    EXPECT_FALSE(w.btnFetchSources->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return Log().contains("Found 2 mount points"); }));
    EXPECT_EQ(w.boxMountpoint->count(), 2);
    EXPECT_EQ(w.boxMountpoint->currentText(), "ONE");
    EXPECT_TRUE(w.btnFetch->isEnabled());
    EXPECT_TRUE(w.btnFetchSources->isEnabled());
}

// The owner hands its client every position and the window shows it, until the user chooses to type
// the position: then neither the client nor the window takes the receiver's.
TEST_F(NTRIPSettingsTest, PositionFromGpsUnlessManual) {
    // The client belongs to the fixture, not to the window, which only shows it.
    owner = std::make_unique<TVarnelNTRIPClient>();
    TNTRIPSettingsWindow& w = Open(owner.get());
    const auto position = [&](double latitude, double longitude, double altitude) {
        owner->UpdatePosition(latitude, longitude, altitude);
        // The window shows a GNSS position with eight decimals: 41.123456789 becomes 41.12345679.
        w.ShowGpsPosition(latitude, longitude);
    };
    position(41.123456789, -29.5, 10.0);
    EXPECT_EQ(w.edtLatitude->text(), "41.12345679");
    EXPECT_EQ(w.edtLongitude->text(), "-29.50000000");
    EXPECT_EQ(owner->Longitude, -29.5);
    // Choosing manual position sets it on the owner's client as well.
    w.rbManual->click();
    EXPECT_TRUE(owner->ManualPosition);
    // From then on neither the field nor the client's latitude takes the new 1, 2.
    position(1, 2, 3);
    EXPECT_EQ(w.edtLatitude->text(), "41.12345679");
    EXPECT_EQ(owner->Latitude, 41.123456789);
}

TEST(NTRIPSettingsTexts, CountersAndSpeeds) {
    // Digits are grouped in threes with commas.
    EXPECT_EQ(FormatThousands(0), "0");
    EXPECT_EQ(FormatThousands(999), "999");
    EXPECT_EQ(FormatThousands(1000), "1,000");
    EXPECT_EQ(FormatThousands(1234567890), "1,234,567,890");
    // OutputBaudRate maps box indexes to speeds; -1 and 9 lie outside the list and give 115200.
    EXPECT_EQ(OutputBaudRate(0), 4800);
    EXPECT_EQ(OutputBaudRate(3), 38400);
    EXPECT_EQ(OutputBaudRate(5), 115200);
    EXPECT_EQ(OutputBaudRate(-1), 115200);
    EXPECT_EQ(OutputBaudRate(9), 115200);
}

class OutputPortTest : public NTRIPSettingsTest {
  protected:
    // A pseudo-terminal pair: the window opens its path as a serial port, and the test reads what
    // arrives.
    TPtyPair pty;
    // Without a working pair every test of this fixture stops here.
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    // What arrives at the pty within the time, while the main thread's events run.
    std::string ReadPty(size_t want, int timeoutMs = varnel::testing::kHangMs) {
        std::string got;
        WaitFor(
            [&] {
                // Asks only for the bytes still missing, 1 ms at a time; min keeps the subtraction
                // from wrapping once want has been reached.
                got += pty.Read(want - std::min(want, got.size()), std::chrono::milliseconds(1));
                return got.size() >= want;
            },
            timeoutMs);
        // Returns what came in, shorter than want when time ran out.
        return got;
    }
};

TEST_F(OutputPortTest, SeparatePortReceivesTheCorrections) {
    TNTRIPSettingsWindow& w = Open();
    w.boxOutputPort->setEditText(pty.Path());
    w.SetOutputChecked(true);
    ASSERT_TRUE(w.OutputOpen) << Log().join('\n').toStdString();
    EXPECT_EQ(Log().last(), "Output port opened: " + pty.Path() + " @ 115200");
    // While a separate port is open the client does not forward into the GNSS port.
    EXPECT_FALSE(w.Client->ForwardToSerial);
    EXPECT_TRUE(TIniFile(Ini()).ReadBool("NTRIP", "OutputEnabled", false));
    EXPECT_EQ(TIniFile(Ini()).ReadString("NTRIP", "OutputPort", ""), pty.Path());
    // Built with an explicit length because the bytes include a zero byte, which would end a C
    // string early.
    const std::string bytes("\xd3\x00\x13\x3e\xd0\x00\x03\0\r\n\xff", 12);
    w.ClientDataReceived(bytes.data(), int(bytes.size()));
    EXPECT_EQ(ReadPty(bytes.size()), bytes);

    // Mended: choosing item 0 while the separate port is open keeps the output going there.
    w.boxOutputPort->setCurrentIndex(0);
    w.ClientDataReceived(bytes.data(), int(bytes.size()));
    EXPECT_EQ(ReadPty(bytes.size()), bytes);

    w.SetOutputChecked(false);
    EXPECT_EQ(Log().last(), "Output port closed");
    EXPECT_FALSE(w.OutputOpen);
    EXPECT_TRUE(w.Client->ForwardToSerial);
    w.ClientDataReceived(bytes.data(), int(bytes.size()));
    // Once closed, nothing more reaches the pty within 100 ms, and forwarding into the GNSS port
    // is back on.
    EXPECT_EQ(ReadPty(1, 100), "");
}

TEST_F(OutputPortTest, OpenFromSettingsAndTheStateTable) {
    WriteFile(Ini(), QStringLiteral("[NTRIP]\r\nOutputPort=%1\r\nOutputBaud=9\r\nOutputEnabled=1\r\n")
                         .arg(pty.Path())
                         .toLatin1());
    TNTRIPSettingsWindow& w = Open();
    EXPECT_TRUE(w.chkOutputPort->isChecked());
    EXPECT_TRUE(Log().contains("Output port opened: " + pty.Path() + " @ 115200"))
        << "a speed index outside the list opens at 115200";
    ASSERT_NE(w.OutputHandle, nullptr);
    EXPECT_EQ(w.OutputHandle->baudRate(), 115200);

    // Item 0: the client forwards into the GNSS port itself.
    w.SetOutputChecked(false);
    // Output is turned off before item 0 is chosen and on again after, which uses the GNSS input
    // port and opens no separate handle.
    w.boxOutputPort->setCurrentIndex(0);
    w.SetOutputChecked(true);
    EXPECT_EQ(Log().last(), "Output enabled: Using GPS input port");
    EXPECT_TRUE(w.OutputOpen);
    EXPECT_EQ(w.OutputHandle, nullptr);
    EXPECT_TRUE(w.Client->ForwardToSerial);
}

TEST_F(OutputPortTest, FailuresLeaveTheOutputDisabled) {
    TNTRIPSettingsWindow& w = Open();
    struct Case {
        QString text;
        QString log;
    } cases[] = {
        {"/nonexistent/ttyX", "Failed to open output port: /nonexistent/ttyX"},
        {"", "No output port selected"},
    };
    // Each bad port text logs its own line, leaves the box unchecked and writes OutputEnabled as
    // off, read here with a default of true.
    for (const Case& c : cases) {
        w.boxOutputPort->setEditText(c.text);
        w.SetOutputChecked(true);
        EXPECT_TRUE(Log().contains(c.log)) << c.log.toStdString();
        EXPECT_FALSE(w.chkOutputPort->isChecked());
        EXPECT_FALSE(w.OutputOpen);
        EXPECT_TRUE(w.Client->ForwardToSerial) << "forwarding into the GNSS port resumes";
        EXPECT_FALSE(TIniFile(Ini()).ReadBool("NTRIP", "OutputEnabled", true));
    }
}

TEST_F(OutputPortTest, ASlowPortDropsWholeChunksBeyondTheBacklog) {
    TNTRIPSettingsWindow& w = Open();
    w.boxOutputPort->setEditText(pty.Path());
    w.SetOutputChecked(true);
    ASSERT_TRUE(w.OutputOpen);
    // Nobody reads the pty: the port cannot take the bytes as fast as they come.
    std::string chunk(4000, 'x');
    for (int i = 0; i < 100; ++i) {
        // The first byte of each chunk carries a letter from its index, so the chunks differ.
        chunk[0] = char('A' + i % 26);
        w.ClientDataReceived(chunk.data(), int(chunk.size()));
    }
    // The port's unwritten bytes stay within the window's backlog limit.
    EXPECT_LE(w.OutputHandle->bytesToWrite(), TNTRIPSettingsWindow::kMaxOutputBacklog);
    // Reads for 1.5 s: fewer than the 100 chunks of 400000 bytes arrive, and always a multiple of
    // 4000.
    const std::string got = ReadPty(400000, 1500);
    EXPECT_LT(got.size(), 400000u);
    EXPECT_EQ(got.size() % 4000, 0u) << "only whole chunks are dropped";
}

TEST_F(OutputPortTest, GnssPortReceivesTheStreamThroughTheSerialComponent) {
    const std::string frames =
        rtcmtest::StationFrame(kBase).toStdString() + rtcmtest::PlainFrame(1077, 40).toStdString();
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n" + frames);
        c.WaitClosed(3000);
    }});
    TVarnelSerialGPS gps;
    gps.PortPath = pty.Path();
    // The serial GPS component opens the pty's path as the GNSS port.
    gps.Open();
    ASSERT_TRUE(gps.Connected) << gps.LastError.toStdString();
    // The client's owner hands it the GNSS port, as the live survey does while real time runs.
    owner = std::make_unique<TVarnelNTRIPClient>();
    TNTRIPSettingsWindow& w = Open(owner.get());
    // Wraps the GPS component as the port the client writes corrections into; it lives on this
    // stack, so the owner's client must drop it before the function ends.
    TCorrectionPortOf<TVarnelSerialGPS> handle(&gps);
    owner->SetSerialHandle(&handle);
    // The port name shows in item 0 of the output box.
    w.ShowGpsPort("COM3");
    EXPECT_EQ(w.boxOutputPort->itemText(0), "COM3 This Port (GPS)");
    EXPECT_EQ(w.GpsPortName, "COM3");
    EXPECT_TRUE(Log().contains("Serial port handle set"));
    EXPECT_EQ(Log().last(), "Serial port handle connected");
    // The client is set up directly, without the window's fields.
    w.Client->Host = "127.0.0.1";
    w.Client->Port = caster.Port();
    w.Client->MountPoint = "M";
    w.Client->Connect();
    // Both frames reach the GNSS port in order and unchanged.
    EXPECT_EQ(ReadPty(frames.size()), frames);
    // Withdrawn before the port closes.
    owner->SetSerialHandle(nullptr);
    w.ShowGpsPort(QString());
    EXPECT_EQ(w.Client->SerialHandle(), nullptr);
    // An empty name leaves item 0 as it was.
    EXPECT_EQ(w.boxOutputPort->itemText(0), "COM3 This Port (GPS)");
    gps.Close();
    w.Client->Disconnect();
}

class BaseStationTest : public NTRIPSettingsTest {
  protected:
    // The window's clock runs at the system's pace from 10:00 on a fixed day, so that the days its
    // files are named by are that day's, also when a test runs across midnight.
    static inline const QDate kDay{2024, 5, 2};
    // The session's day folders the window takes by default: its clock's day's under its survey root.
    SessionPaths Session() const { return SessionPaths::Build(kDay, dir.filePath("VQZ")); }
    QString logFolder;
    void SetUp() override {
        const QDateTime start = QDateTime::currentDateTime();
        // The clock moves on by the real milliseconds elapsed since start, so waits and timers
        // keep their real pace.
        now = [start] {
            return QDateTime(kDay, QTime(10, 0)).addMSecs(start.msecsTo(QDateTime::currentDateTime()));
        };
        logFolder = Session().LogFolder;
    }
    // The day's event log inside the session's folders.
    QString EventLog() const { return EventLogPath(Session(), kDay); }
};

TEST_F(BaseStationTest, FirstAndChangedStationsAreRecorded) {
    ASSERT_TRUE(QDir().mkpath(logFolder));
    // An existing log whose last line has no line end; the window must end it with CR LF before
    // appending its record.
    WriteFile(EventLog(), "\nAuto Event:\t2024-05-01 143512345\tMark 1");
    TNTRIPSettingsWindow& w = Open();
    const QByteArray frame = rtcmtest::StationFrame(kBase);
    w.ClientDataReceived(frame.constData(), int(frame.size()));
    w.ClientDataReceived(frame.constData(), int(frame.size())); // the same station again: nothing
    QByteArray corrupted = rtcmtest::StationFrame(rtcmtest::Arp{9, kBase.x, kBase.y, kBase.z});
    // One flipped bit in a station 9 frame breaks its CRC, so station 9 is never reported.
    corrupted[8] = char(corrupted[8] ^ 0x01);
    w.ClientDataReceived(corrupted.constData(), int(corrupted.size()));

    EXPECT_EQ(Log().filter("Base #").size(), 1);
    EXPECT_TRUE(Log().contains("Base #7: 41.00000000, 29.00000000, 100.00m"));
    const QByteArray log = FileBytes(EventLog());
    ASSERT_TRUE(log.startsWith("\nAuto Event:\t2024-05-01 143512345\tMark 1\r\nAuto Event:\t"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("000\tNTRIP Base Station #7: 41.00000000, 29.00000000, 100.00m\r\n"));
    EXPECT_EQ(log.count("NTRIP Base Station"), 1) << "no record for a frame with a bad CRC";
    // The last station kept is 7, from the first frame.
    EXPECT_EQ(w.LastBase.LastBaseStationId, 7);
}

TEST_F(BaseStationTest, NoLogFolderNoRecord) {
    TNTRIPSettingsWindow& w = Open();
    const QByteArray frame = rtcmtest::StationFrame(kBase);
    w.ClientDataReceived(frame.constData(), int(frame.size()));
    EXPECT_TRUE(Log().contains("Base #7: 41.00000000, 29.00000000, 100.00m"));
    // The log folder is not created here, and the window does not create it for the event record.
    EXPECT_FALSE(QFile::exists(EventLog()));
}

TEST_F(BaseStationTest, ReportWindowAndItsFile) {
    TNTRIPSettingsWindow& w = Open();
    // Before any data the report button only logs and opens no window.
    w.Button1Click();
    EXPECT_EQ(Log().last(), "No RTCM data to parse");
    EXPECT_TRUE(w.ReportWindow.isNull());

    const std::string stream =
        rtcmtest::StationFrame(kBase, 1006, 1.5).toStdString() + rtcmtest::PlainFrame(1004, 20).toStdString();
    TestCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send("ICY 200 OK\r\n" + stream);
        c.WaitClosed(3000);
    }});
    w.Client->Host = "127.0.0.1";
    w.Client->Port = caster.Port();
    w.Client->MountPoint = "M";
    // The client keeps the bytes before it hands them over: wait until the window has taken them all.
    qsizetype handled = 0;
    QObject counting; // ends the connection with the test
    QObject::connect(w.Client, &TVarnelNTRIPClient::OnDataReceived, &counting,
                     [&](const char*, int n) { handled += n; });
    w.Client->Connect();
    // Waits until the client's kept tail and the window's handled count both hold the whole
    // stream.
    ASSERT_TRUE(WaitFor([&] {
        return w.Client->ReceivedTail().size() == qsizetype(stream.size()) &&
               handled == qsizetype(stream.size());
    }));
    // The station seen while streaming is forgotten and only id 7 is kept, with a stored position
    // of 0, 0, so the report's parse logs the station again.
    w.LastBase = TLastBaseStation{}; // as if nothing had been seen yet
    w.LastBase.LastBaseStationId = 7;
    w.Button1Click();
    ASSERT_FALSE(w.ReportWindow.isNull());
    EXPECT_FALSE(w.ReportWindow->isHidden());
    const QStringList lines = w.ReportWindow->ReportLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "Varnel Sondara - RTCM Message Parser v1.0");
    EXPECT_TRUE(lines.contains("Antenna Height (ARP to marker): 1.5000 m"));
    EXPECT_EQ(lines.last(), "Total: 2 RTCM messages parsed");
    EXPECT_EQ(Log().last(), "Base #7: 41.00000000, 29.00000000, 100.00m")
        << "a stored 0,0 counts as no station";

    // Closing hides the report window and writes its lines, joined with CR LF, to a file under the
    // day's LOG folder.
    w.ReportWindow->btnCloseClick();
    EXPECT_TRUE(w.ReportWindow->isHidden());
    const QString file = w.ReportWindow->ReportFileName();
    EXPECT_TRUE(file.startsWith(dir.filePath("VQZ/") + DateString(kDay) + "/LOG/"));
    const QByteArray saved = FileBytes(file);
    EXPECT_EQ(saved, (lines.join("\r\n") + "\r\n").toLatin1());
    w.Client->Disconnect();
}
