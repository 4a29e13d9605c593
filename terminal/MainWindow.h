// Tervalis's main window: the terminal, the port settings panel, the quick value search with its
// running mean, and sending typed text. Its handlers call the terminal library; the port zSerial
// is polled on this thread, so the receive handler may touch the controls directly.
#pragma once

#include "platform/StatusText.h"
#include "terminal/TerminalPort.h"
#include "terminal/TerminalSettings.h"
#include "terminal/ValueSearch.h"

#include <QDate>
#include <QMainWindow>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace varnel {

class TTervalisWindows;

class TTervalisMainWindow : public QMainWindow {
  public:
    // The settings file, the day folder and the terminal log come from the windows' environment
    // (the day folder and the log both from its start date); the window reads fAbout and fAverage
    // through `windows`.
    explicit TTervalisMainWindow(TTervalisWindows& windows, QWidget* parent = nullptr);
    ~TTervalisMainWindow() override;

    // The terminal.
    QPlainTextEdit* mTerminal;
    // Settings panel with the group "COM Port Settings".
    QWidget* pSettings;
    QComboBox* Port;
    QComboBox* BaudRate;
    QComboBox* DataWidth;
    QComboBox* StopBits;
    QComboBox* Parity;
    QComboBox* Priority;
    QComboBox* Delay;
    QComboBox* NMEALog;
    QComboBox* LogTime;
    QComboBox* EnableDTR;
    QComboBox* EnableRTS;
    QLineEdit* eCatchString;
    QPushButton* bConnect;
    QPushButton* bPause;
    // Group "Quick Value Search".
    QLineEdit* eSearcString;
    QLineEdit* eFormatIdentifier;
    QLineEdit* eAX;
    QLineEdit* eB;
    QLineEdit* eValue;
    QMenu* PopupMenu1;
    QAction* PopupMenu11;
    // Group "Transmit".
    QLineEdit* eBroadcast;
    QPushButton* Button1;
    // Menu items: Help > About; Tools > Settings, Clear, Toggle Date Time.
    QAction* About2;
    QAction* ShowControls1;
    QAction* Clear1;
    QAction* DateTime1;
    // Empties a full terminal every 60 s.
    QTimer* Timer1;
    // The port.
    TTerminalPort* zSerial;
    // The port's state in the status line: "Connected to <path>", "Port <path> could not be opened:
    // <reason>", "Port <path> closed: the device is gone (<reason>)", or the empty setting that
    // stopped Connect ("Baud Rate is empty: choose a rate").
    TStatusText* PortStatus;
    // The terminal log's state in the status line while it cannot be written ("Terminal log not
    // written since hh:mm:ss: <reason>"), then the lines lost ("Terminal log written again: …").
    TStatusText* LogStatus;
    // Why the value search finds nothing: a refused scan format or a value that is no number; empty
    // while it works.
    TStatusText* SearchStatus;

    bool Paused = false;
    bool ShowDateTime = true;
    // SampleCount and RunningMean of the values found while "Average" is shown.
    TRunningMean Mean;
    // The terminal log, fixed at start.
    const QString TerminalLogPath;

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void bConnectClick();
    void eCatchStringChange();
    void eFormatIdentifierChange();
    void zSerialReceive(QObject* sender, const std::string& text);
    void zSerialUnknownCommand(QObject* sender, const std::string& sentence);
    void bPauseClick();
    void DateTime1Click();
    void Clear1Click();
    void Timer1Timer();
    void ShowControls1Click();
    void About2Click();
    void PopupMenu11Click();
    void Button1Click();

    // The settings as the controls hold them, and the controls set from settings.
    TTerminalSettings ControlSettings() const;
    void SetControlSettings(const TTerminalSettings& settings);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    // Shows the port's state after a Connect; `failure` is the error that stopped it, if any.
    void ShowPortState(const QString& failure);
    // Shows why the value search gave no value for a chunk (once per reason); empty clears it.
    void ShowValueFailure(const std::string& reason);

    TTervalisWindows& windows_;
    const QString iniFile_;
    const QString surveyRoot_;
    const QDate startDate_;
    bool shown_ = false;
    TValueSearch valueSearch_;
    std::string valueFailure_;
};

} // namespace varnel
