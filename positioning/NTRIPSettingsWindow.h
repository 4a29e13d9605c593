// The NTRIP settings window: owner of the NTRIP client. Caster settings, the position sent to the
// caster, connection profiles, the client's log and counters, the correction output port, base-station
// detection and the RTCM report. Settings live in the [NTRIP] section of the program's INI file.
#pragma once

#include "platform/SurveyFolders.h"
#include "positioning/NTRIPPasswordStore.h"
#include "positioning/Rtcm3.h"
#include "positioning/VarnelNTRIPClient.h"

#include <QDateTime>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSerialPort;
class QTimer;

namespace varnel {

class TDialogSeam;
class TVarnelNTRIPClient;
class TRtcmReportWindow;

// Files and services the window uses; empty members take the program's defaults.
struct TNTRIPSettingsEnvironment {
    QString iniFileName;                     // executable path + ".INI"
    QString profilesFileName;                // executable folder + "/profiles.txt"
    TPasswordStore* passwordStore = nullptr; // the desktop keyring (not owned when given)
    QString surveyRoot;                      // folder of the day folders, for the RTCM report: SurveyRoot()
    SessionPaths session;           // the session's day folders, for the event log: the clock's date's
    std::function<QDateTime()> now; // the clock of the logs, the data watch and the report: the system clock
    TDialogSeam* dialogs = nullptr; // message boxes: the program's seam, Dialogs()
    // Where the window's frame goes when it is first shown in a run; nothing, or no function: where
    // the window system puts it. Later shows keep the place the user left it at.
    std::function<std::optional<QPoint>(const QWidget&)>
        firstPlace; // The client the window shows and drives, owned elsewhere (the live survey's); none: a
                    // client of the
    // window's own, which it ends with itself.
    TVarnelNTRIPClient* client = nullptr;
};

// Speed of the output port for the index of the speed list: 4800 ... 115200; outside 0..5 115200.
int OutputBaudRate(int index);

// "###,###,###,##0": digits grouped by three with ','.
QString FormatThousands(qint64 value);

class TNTRIPSettingsWindow : public QDialog {
    Q_OBJECT

  public:
    explicit TNTRIPSettingsWindow(QWidget* parent = nullptr, TNTRIPSettingsEnvironment environment = {});
    // Saves the settings, closes the output port and ends the client's connection.
    ~TNTRIPSettingsWindow() override;

    // Controls.
    QLabel* lblProfile;
    QComboBox* boxProfile;
    QPushButton* btnSaveProfile;
    QLabel* lblServer;
    QLineEdit* edtServer;
    QLabel* lblPort;
    QLineEdit* edtPort;
    QLabel* lblUsername;
    QLineEdit* edtUsername;
    QLabel* lblPassword;
    QLineEdit* edtPassword;
    QLabel* lblOutputPosition;
    QRadioButton* rbFromGPS;
    QRadioButton* rbManual;
    QLabel* lblLatitude;
    QLineEdit* edtLatitude;
    QLabel* lblLongitude;
    QLineEdit* edtLongitude;
    QLabel* lblMountpoint;
    QComboBox* boxMountpoint;
    QPushButton* btnFetchSources;
    QCheckBox* chkShowLog;
    QProgressBar* pbProgress;
    QPlainTextEdit* memoLog;
    QLabel* lblOutputPort;
    QLabel* lblOutputBaud;
    QCheckBox* chkOutputPort;
    QComboBox* boxOutputPort; // editable: any device path may be typed
    QComboBox* boxOutputBaud;
    QLabel* lblBytesReceived;
    QLabel* lblBytesReceivedValue;
    QLabel* lblBytesSent;
    QLabel* lblBytesSentValue;
    QPushButton* btnConnect;
    QPushButton* btnFetch;
    QPushButton* Button1; // "RTCM Parsing"
    QPushButton* btnClose;
    QTimer* tmrUpdate;

    // State.
    TVarnelNTRIPClient* Client = nullptr;
    QString IniFileName;
    QString ProfilesFileName;
    QSerialPort* OutputHandle = nullptr; // the separate output port while open
    bool OutputOpen = false;
    QString GpsPortName;
    bool AutoConnectPending = false;
    bool ReceivingData = false;
    bool AutoConnect = false;
    QDateTime LastDataTime;
    TLastBaseStation LastBase; // LastBaseStationId, LastBaseLatitude, LastBaseLongitude, LastBaseHeight
    QPointer<TRtcmReportWindow> ReportWindow;

    // The designed client area (pixels).
    static constexpr int kClientWidth = 320;
    static constexpr int kClientHeight = 498;
    static constexpr int kMaxLogLines = 100;
    // Output bytes that may wait for a slow port; a chunk beyond is dropped.
    static constexpr qint64 kMaxOutputBacklog = 64 * 1024;

    // Views of the client's GNSS port and position, which the client's owner hands over itself: the
    // hand-over logged and the port's name shown (empty keeps the last one); the position shown
    // unless it is typed by hand.
    void ShowGpsPort(const QString& portName);
    void ShowGpsPosition(double latitude, double longitude);

    // Handlers and operations.
    void AddLogLine(const QString& text);
    QStringList LogLines() const;
    void LoadSettings();
    void SaveSettings();
    void LoadProfiles();
    void SaveProfile();
    void UpdatePositionSource();
    void btnConnectClick();
    void btnFetchSourcesClick();
    void boxProfileChange();
    void chkShowLogClick();
    void btnCloseClick();
    void tmrUpdateTimer();
    void Button1Click();
    void ClientStatusChange(int status, const QString& text);
    void ClientDataReceived(const char* data, int length);
    void ClientSourceTable(const QStringList& mountPoints);
    void ClientLog(const QString& text);

    // Correction output port.
    void FillOutputPorts();
    void OpenOutputPort();
    void CloseOutputPort();
    void WriteOutputPort(const char* data, int length);
    void chkOutputPortClick();
    // Checks or unchecks the box as a click does (its handler runs).
    void SetOutputChecked(bool checked);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The building steps of the constructor, in order.
    void BuildControls();
    void BuildLayout();
    void ConnectControls();
    void CreateClientAndLoadSettings();
    QString ProfilePasswordKey(const QString& name) const;
    void ScanBaseStations(const char* data, int length);
    // The button and window captions of a status.
    void ShowStatus(int status);
    // Tells once per file that a password stays in it because no keyring took it.
    void NotePlainPassword(const QString& fileName);

    std::unique_ptr<TPasswordStore> ownStore_;
    TPasswordStore* store_;
    QString surveyRoot_;
    SessionPaths session_;
    std::function<QDateTime()> now_;
    TDialogSeam* dialogs_;
    bool loadingSettings_ = false;
    QSet<QString> plainPasswordNoted_;
    std::function<std::optional<QPoint>(const QWidget&)> firstPlace_;
    bool placed_ = false;                        // the first show has placed the window
    TVarnelNTRIPClient* sharedClient_ = nullptr; // the owner's client, when the window shows one
};

} // namespace varnel
