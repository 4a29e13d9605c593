/*
 * Builds and drives the terminal's main window. The constructor lays out the controls, wires the
 * port's callbacks and starts the minute timer; the first show creates the log folders, loads the
 * saved settings and presses Connect. Every list change, the Connect button and the loaded
 * settings reach the port through bConnectClick, which reads all controls through ControlSettings
 * and reports the outcome in PortStatus. Each received chunk goes through the value search, which
 * updates eValue, SearchStatus and, while the Average window is shown, the running mean; the chunk
 * is then appended to the terminal unless it is paused. Closing writes the controls' settings back
 * to the ini file.
 */
#include "terminal/MainWindow.h"

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "platform/WindowFit.h"
#include "terminal/AboutWindow.h"
#include "terminal/AverageWindow.h"
#include "terminal/LogFolders.h"
#include "terminal/TerminalLine.h"
#include "terminal/TervalisWindows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel {

namespace {

// The gap between two rows of a group's controls: the style's 6 px made the settings panel's 19 rows
// the window's least height, taller than a screen of 720 px leaves inside the frame.
constexpr int kRowGap = 2;

// A list that also takes typed text, with its items and its text as designed.
QComboBox* MakeList(QWidget* parent, const QStringList& items, const QString& text) {
    auto* list = new QComboBox(parent);
    list->setEditable(true);
    // NoInsert keeps typed text out of the items, so the items stay as designed and SetListText's
    // findText matches only them.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    // indexOf gives -1 for a text that is no item, which leaves no item chosen; setEditText then
    // shows the text anyway, as with a default of /dev/ttyS0 that AvailableSerialPorts did not
    // list.
    list->setCurrentIndex(items.indexOf(text));
    list->setEditText(text);
    return list;
}

// Sets a list's text and keeps its chosen item in step: the item with exactly that text, else none.
void SetListText(QComboBox* list, const QString& text) {
    // The index goes first because choosing an item, or none, replaces the edit text; setEditText
    // then restores the wanted text. A saved text that is no item, such as a typed device path,
    // shows with no item chosen.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    list->setEditText(text);
}

// Shows a port's state that names its `device` first: where the line has no room for the whole text,
// the device path is shortened in its middle before the reason after it is cut.
void SetPortText(TStatusText* status, const QString& text, const QString& device) {
    // The start and length mark the device inside the text, for example "Connected to
    // /dev/ttyUSB0" gives 13 and 12.
    status->setText(text, text.indexOf(device), device.size());
}

} // namespace

TTervalisMainWindow::TTervalisMainWindow(TTervalisWindows& windows, QWidget* parent)
    : QMainWindow(parent),
      TerminalLogPath(varnel::TerminalLogPath(windows.Environment.surveyRoot, windows.Environment.startDate)),
      windows_(windows), iniFile_(windows.Environment.iniFile), surveyRoot_(windows.Environment.surveyRoot),
      startDate_(windows.Environment.startDate) {
    setObjectName(QStringLiteral("fIOMonitor"));
    // The controls must exist first: the port's callbacks below write to PortStatus and LogStatus,
    // and eFormatIdentifierChange reads eFormatIdentifier.
    BuildControls();

    // The port as designed, then what creating the window sets.
    zSerial = new TTerminalPort(this);
    // CustomPortName is what StringToCommPort falls back to for an empty name or a COM number
    // outside 1 to 254.
    zSerial->CustomPortName = QStringLiteral("vcom1");
    zSerial->SetLogFile(QStringLiteral("varnel_GPS.log"));
    // The port stamps its log lines with the windows' clock, the same one zSerialReceive uses for
    // terminal lines.
    zSerial->Clock = [this] { return windows_.Now(); };
    zSerial->OnReceive = [this](QObject* sender, const std::string& text) { zSerialReceive(sender, text); };
    zSerial->OnUnknownCommand = [this](QObject* sender, const std::string& s) {
        zSerialUnknownCommand(sender, s);
    };
    // The port has already closed itself when this runs, so only the status line changes here.
    zSerial->OnLost = [this](QObject*, const QString& device, const QString& reason) {
        SetPortText(PortStatus, QStringLiteral("Port %1 closed: the device is gone (%2)").arg(device, reason),
                    device);
    };
    // One panel holds either the failure text while the log is failing or the recovered text once
    // it writes again.
    zSerial->LogState().OnChange = [this](const TAppendingLog& log) {
        LogStatus->setText(log.Failing() ? log.StatusText() : log.RecoveredText());
    };
    zSerial->LogDateTimeFormat().LongTimeFormat = QStringLiteral("hh:mm:ss.zzz");
    // A lone carriage return ends each sentence that the splitter cuts for the NMEA log and for
    // OnUnknownCommand.
    zSerial->SetNMEATerminator("\r");

    Timer1 = new QTimer(this);
    // 60000 ms means Timer1Timer checks the terminal's length once a minute, so the terminal can
    // grow past 1000 lines between two checks.
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, GuardedSlot([this] { Timer1Timer(); }));
    Timer1->start();

    // textChanged fires only when the text changes, so the value search is given the field's
    // initial empty format here; a different format loaded by FormShow arrives later through
    // textChanged.
    eFormatIdentifierChange();
}

TTervalisMainWindow::~TTervalisMainWindow() = default;

void TTervalisMainWindow::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    mTerminal = new QPlainTextEdit(central);
    // With no wrapping and both scroll bars always on, each received line stays on one row and a
    // long sentence scrolls instead of wrapping.
    mTerminal->setLineWrapMode(QPlainTextEdit::NoWrap);
    mTerminal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mTerminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette terminalColours = mTerminal->palette();
    terminalColours.setColor(QPalette::Base, ToQColor(clNavy));
    terminalColours.setColor(QPalette::Text, ToQColor(clWhite));
    mTerminal->setPalette(terminalColours);
    // A fixed-pitch font keeps the columns of successive sentences aligned.
    QFont terminalFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    terminalFont.setPixelSize(19);
    mTerminal->setFont(terminalFont);
    mTerminal->setPlainText(QStringLiteral("Varnel"));

    pSettings = new QWidget(central);
    // 280 wide as designed, wider where its lists need it; the terminal takes what is left.
    pSettings->setMinimumWidth(280);
    // Minimum lets the panel grow to its lists' widths but never shrink below them; the terminal's
    // stretch factor of 1 takes the rest of the row.
    pSettings->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);

    auto* portGroup = new QGroupBox(QStringLiteral("COM Port Settings"), pSettings);
    // The list holds the ports found at this moment; a device plugged in later can still be typed.
    QStringList ports = AvailableSerialPorts();
    Port = MakeList(portGroup, ports, QStringLiteral("/dev/ttyS0"));
    // A usual device path shows whole; a longer typed one scrolls inside the list.
    ReserveTextWidth(Port, QStringLiteral("/dev/ttyUSB10"));
    BaudRate = MakeList(portGroup, BaudRateItems(), QStringLiteral("9600"));
    DataWidth = MakeList(portGroup, DataWidthItems(), QStringLiteral("8"));
    StopBits = MakeList(portGroup, StopBitsItems(), QStringLiteral("1"));
    Parity = MakeList(portGroup, ParityItems(), QStringLiteral("None"));
    Priority = MakeList(portGroup, PriorityItems(), QStringLiteral("Normal"));
    Delay = MakeList(portGroup, DelayItems(), QStringLiteral("5"));
    NMEALog = MakeList(portGroup, BooleanItems(), QStringLiteral("False"));
    LogTime = MakeList(portGroup, BooleanItems(), QStringLiteral("False"));
    EnableDTR = MakeList(portGroup, BooleanItems(), QStringLiteral("True"));
    EnableRTS = MakeList(portGroup, BooleanItems(), QStringLiteral("True"));
    // Its changes set the port's NMEA prefix through eCatchStringChange.
    eCatchString = new QLineEdit(portGroup);
    bConnect = new QPushButton(QStringLiteral("Connect"), portGroup);
    bPause = new QPushButton(QStringLiteral("Pause"), portGroup);
    auto* portForm = new QFormLayout(portGroup);
    portForm->setVerticalSpacing(kRowGap);
    portForm->addRow(QStringLiteral("Port No: "), Port);
    portForm->addRow(QStringLiteral("Baud Rate"), BaudRate);
    portForm->addRow(QStringLiteral("Data Width"), DataWidth);
    portForm->addRow(QStringLiteral("Stop Bits"), StopBits);
    portForm->addRow(QStringLiteral("Parity"), Parity);
    portForm->addRow(QStringLiteral("Priority"), Priority);
    portForm->addRow(QStringLiteral("Delay"), Delay);
    portForm->addRow(QStringLiteral("NMEA Log"), NMEALog);
    portForm->addRow(QStringLiteral("Log Time"), LogTime);
    portForm->addRow(QStringLiteral("Enable DTR"), EnableDTR);
    portForm->addRow(QStringLiteral("Enable RTS"), EnableRTS);
    portForm->addRow(QStringLiteral("Catch Str."), eCatchString);
    auto* portButtons = new QHBoxLayout;
    portButtons->addWidget(bConnect);
    portButtons->addWidget(bPause);
    portForm->addRow(portButtons);

    auto* searchGroup = new QGroupBox(QStringLiteral("Quick Value Search"), pSettings);
    eSearcString = new QLineEdit(searchGroup);
    eFormatIdentifier = new QLineEdit(searchGroup);
    eAX = new QLineEdit(searchGroup);
    eB = new QLineEdit(searchGroup);
    eValue = new QLineEdit(searchGroup);
    eValue->setAlignment(Qt::AlignCenter);
    QFont valueFont(QStringLiteral("Arial Narrow"));
    valueFont.setPixelSize(21);
    valueFont.setBold(true);
    eValue->setFont(valueFont);
    // The single action opens the Average window, whose visibility decides whether found values
    // feed Mean.
    PopupMenu1 = new QMenu(eValue);
    PopupMenu11 = PopupMenu1->addAction(QStringLiteral("Average"));
    eValue->setContextMenuPolicy(Qt::CustomContextMenu);
    // CustomContextMenu replaces the line edit's standard menu; mapToGlobal turns the widget-local
    // click point into the screen position that popup needs.
    connect(eValue, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(eValue->mapToGlobal(at)); });
    auto* searchForm = new QFormLayout(searchGroup);
    searchForm->setVerticalSpacing(kRowGap);
    searchForm->addRow(QStringLiteral("Search String"), eSearcString);
    searchForm->addRow(QStringLiteral("Scan Format Identifier"), eFormatIdentifier);
    searchForm->addRow(QStringLiteral("ax"), eAX);
    searchForm->addRow(QStringLiteral("+b"), eB);
    // The value gets a row with no label, so it spans the group's width.
    searchForm->addRow(eValue);

    auto* transmitGroup = new QGroupBox(QStringLiteral("Transmit"), pSettings);
    eBroadcast = new QLineEdit(transmitGroup);
    Button1 = new QPushButton(QStringLiteral("Broadcast"), transmitGroup);
    auto* transmitForm = new QFormLayout(transmitGroup);
    transmitForm->setVerticalSpacing(kRowGap);
    transmitForm->addRow(QStringLiteral("Broadcast"), eBroadcast);
    transmitForm->addRow(Button1);

    auto* panel = new QVBoxLayout(pSettings);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(portGroup);
    panel->addWidget(searchGroup);
    panel->addWidget(transmitGroup);
    // The stretch keeps the groups at the top when the window is taller than they need.
    panel->addStretch();

    // A button keeps the height of its face: at the window's least height the layout would squeeze
    // it to its text's.
    for (QPushButton* button : {bConnect, bPause, Button1})
        button->setMinimumHeight(button->sizeHint().height());

    auto* row = new QHBoxLayout(central);
    row->addWidget(mTerminal, 1);
    row->addWidget(pSettings);

    // The three share the line's width; a text longer than its share wraps onto more lines, so its
    // reason, time and count stay readable (and whole in its tooltip).
    auto* statusLine = new TStatusPanels(this);
    SearchStatus = statusLine->AddPanel();
    PortStatus = statusLine->AddPanel();
    LogStatus = statusLine->AddPanel();
    // A stretch of 1 gives the three panels the whole width of the status bar.
    statusBar()->addWidget(statusLine, 1);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    About2 = help->addAction(QStringLiteral("About"));
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    ShowControls1 = tools->addAction(QStringLiteral("Settings"));
    Clear1 = tools->addAction(QStringLiteral("Clear"));
    DateTime1 = tools->addAction(QStringLiteral("Toggle Date Time"));

    // Handlers. A list's change is the user's choice of an item, or typed text once it is finished
    // (Enter, or the focus leaving the list); never a text set by the program, and never each
    // keystroke: a partial device path ("/dev/ttyS1" on the way to "/dev/ttyS10") must not be opened.
    for (QComboBox* list : {Port, BaudRate, DataWidth, StopBits, Parity, Priority, Delay, NMEALog, LogTime,
                            EnableDTR, EnableRTS}) {
        connect(list, &QComboBox::activated, this, GuardedSlot([this, list] {
                    // Any typed text that the chosen item replaced is no longer pending, so the
                    // editingFinished that follows when focus leaves does not connect a second
                    // time.
                    list->lineEdit()->setModified(false);
                    bConnectClick();
                }));
        QLineEdit* edit = list->lineEdit();
        connect(edit, &QLineEdit::editingFinished, this, GuardedSlot([this, edit] {
                    // Only typing sets the modified flag, and setText clears it, so a list that
                    // SetControlSettings filled and the user did not touch connects nothing when
                    // it loses focus.
                    if (!edit->isModified()) return;
                    edit->setModified(false);
                    bConnectClick();
                }));
    }
    connect(bConnect, &QPushButton::clicked, this, GuardedSlot([this] { bConnectClick(); }));
    connect(bPause, &QPushButton::clicked, this, GuardedSlot([this] { bPauseClick(); }));
    // textChanged, unlike textEdited, also fires for SetControlSettings' setText, so a loaded
    // catch string and scan format reach the port and the value search.
    connect(eCatchString, &QLineEdit::textChanged, this, GuardedSlot([this] { eCatchStringChange(); }));
    connect(eFormatIdentifier, &QLineEdit::textChanged, this,
            GuardedSlot([this] { eFormatIdentifierChange(); }));
    connect(Button1, &QPushButton::clicked, this, GuardedSlot([this] { Button1Click(); }));
    connect(PopupMenu11, &QAction::triggered, this, GuardedSlot([this] { PopupMenu11Click(); }));
    connect(About2, &QAction::triggered, this, GuardedSlot([this] { About2Click(); }));
    connect(ShowControls1, &QAction::triggered, this, GuardedSlot([this] { ShowControls1Click(); }));
    connect(Clear1, &QAction::triggered, this, GuardedSlot([this] { Clear1Click(); }));
    connect(DateTime1, &QAction::triggered, this, GuardedSlot([this] { DateTime1Click(); }));
}

void TTervalisMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show event comes each time the window is shown, so shown_ limits FormShow to the first
    // one.
    if (shown_) return;
    shown_ = true;
    Guarded([this] { FormShow(); });
}

void TTervalisMainWindow::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // canClose starts true, so the window closes unless FormCloseQuery clears it.
    Guarded([&] { FormCloseQuery(canClose); });
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TTervalisMainWindow::FormShow() {
    try {
        // A folder that cannot be created is reported but does not stop the start: the settings
        // still load and Connect is still pressed.
        CreateLogFolders(surveyRoot_, startDate_);
    } catch (const std::exception&) {
        windows_.Dialogs().ShowMessage(
            this, QStringLiteral("Cannot create log folder ") +
                      QDir::toNativeSeparators(surveyRoot_ + QStringLiteral("/Tervalis/")) +
                      QStringLiteral(". Check if you are authorized create folder at this address."));
    }
    // The settings load before Connect so the port opens with the saved values, not the designed
    // ones.
    SetControlSettings(ReadTerminalSettings(TIniFile(iniFile_)));
    // click() emits clicked, so bConnectClick runs through the same guarded slot as a user's
    // click.
    bConnect->click();
}

void TTervalisMainWindow::FormCloseQuery(bool& canClose) {
    TIniFile ini(iniFile_);
    // A failed write is reported and the window closes all the same.
    if (!WriteTerminalSettings(ini, ControlSettings()))
        windows_.Dialogs().MessageDlg(
            this, QStringLiteral("The settings could not be saved to \"%1\".").arg(iniFile_),
            TMsgDlgType::mtError, mbOK);
    canClose = true;
}

TTerminalSettings TTervalisMainWindow::ControlSettings() const {
    TTerminalSettings s;
    // currentText of an editable list is its edit text, so a typed value that is no item is saved
    // and connected as typed.
    s.Port = Port->currentText();
    s.BaudRate = BaudRate->currentText();
    s.DataWidth = DataWidth->currentText();
    s.StopBits = StopBits->currentText();
    s.Parity = Parity->currentText();
    s.Priority = Priority->currentText();
    s.Delay = Delay->currentText();
    s.NMEALog = NMEALog->currentText();
    s.LogTime = LogTime->currentText();
    s.EnableDTR = EnableDTR->currentText();
    s.EnableRTS = EnableRTS->currentText();
    s.eCatchString = eCatchString->text();
    s.eSearcString = eSearcString->text();
    s.eFormatIdentifier = eFormatIdentifier->text();
    s.eAX = eAX->text();
    s.eB = eB->text();
    s.eValue = eValue->text();
    // ShowDateTime is no control, but it is saved with the controls' settings.
    s.ShowDateTime = ShowDateTime;
    s.eBroadcast = eBroadcast->text();
    return s;
}

void TTervalisMainWindow::SetControlSettings(const TTerminalSettings& s) {
    // The lists change silently, because only activated and editingFinished are connected to them.
    // The line edits' setText below fires textChanged, so eCatchString updates the port's prefix
    // and eFormatIdentifier resets the value search.
    SetListText(Port, s.Port);
    SetListText(BaudRate, s.BaudRate);
    SetListText(DataWidth, s.DataWidth);
    SetListText(StopBits, s.StopBits);
    SetListText(Parity, s.Parity);
    SetListText(Priority, s.Priority);
    SetListText(Delay, s.Delay);
    SetListText(NMEALog, s.NMEALog);
    SetListText(LogTime, s.LogTime);
    SetListText(EnableDTR, s.EnableDTR);
    SetListText(EnableRTS, s.EnableRTS);
    eCatchString->setText(s.eCatchString);
    eSearcString->setText(s.eSearcString);
    eFormatIdentifier->setText(s.eFormatIdentifier);
    eAX->setText(s.eAX);
    eB->setText(s.eB);
    eValue->setText(s.eValue);
    ShowDateTime = s.ShowDateTime;
    eBroadcast->setText(s.eBroadcast);
}

void TTervalisMainWindow::bConnectClick() {
    // Connect also resumes a paused terminal.
    Paused = false;
    // A setting that fails stops the connection without a box; the user mends it and connects
    // again. The status line says what came of it.
    QString failure;
    try {
        // The controls are read afresh, so whichever list changed, all the settings are applied
        // together.
        ConnectTerminalPort(*zSerial, ControlSettings(), TerminalLogPath);
    } catch (const EEmptySetting& e) {
        // The setting is at fault, not the port.
        PortStatus->setText(QString::fromStdString(e.what()));
        // Returning skips ShowPortState, which would overwrite the setting's message with the
        // port's state.
        return;
    } catch (const std::exception& e) {
        // Any other error is kept and becomes the shown reason when the port has no open error of
        // its own.
        failure = QString::fromStdString(e.what());
    }
    ShowPortState(failure);
}

void TTervalisMainWindow::ShowPortState(const QString& failure) {
    const QString device = zSerial->CommPort();
    if (zSerial->Active()) {
        SetPortText(PortStatus, QStringLiteral("Connected to %1").arg(device), device);
        return;
    }
    // The port's own open error comes first. For a missing /dev/ttyS9, Open stores the not-found
    // text without throwing, so the line reads "Port /dev/ttyS9 could not be opened: No such file
    // or directory". When Open throws after a failed open, its stored reason also outranks the
    // thrown "Cannot connect" text.
    const QString reason = zSerial->OpenError().isEmpty() ? failure : zSerial->OpenError();
    SetPortText(PortStatus, QStringLiteral("Port %1 could not be opened: %2").arg(device, reason), device);
}

void TTervalisMainWindow::ShowValueFailure(const std::string& reason) {
    // The same reason is not written again for each chunk of a stream that keeps failing.
    if (reason == valueFailure_) return;
    valueFailure_ = reason;
    if (reason.empty())
        SearchStatus->clear();
    else
        SearchStatus->setText(QStringLiteral("Value search: ") + QString::fromStdString(reason));
}

void TTervalisMainWindow::eCatchStringChange() {
    zSerial->SetNMEAPrefix(StringToAnsiStd(eCatchString->text()));
}

void TTervalisMainWindow::eFormatIdentifierChange() {
    // A refused scan format switches the value search off; the reason stays in view until mended.
    const std::string error = valueSearch_.SetFormat(StringToAnsiStd(eFormatIdentifier->text()));
    // Forgetting the last failure lets ShowValueFailure show the next one even when it repeats the
    // old reason, since SearchStatus now holds this format's message instead.
    valueFailure_.clear();
    const QString message = QString::fromStdString(error);
    // The tooltip keeps the reason on the field itself.
    eFormatIdentifier->setToolTip(message);
    if (message.isEmpty())
        SearchStatus->clear();
    else
        SearchStatus->setText(QStringLiteral("Value search off: ") + message);
}

void TTervalisMainWindow::zSerialReceive(QObject*, const std::string& text) {
    TAverageWindow* average = windows_.fAverage;
    // fAverage may be null; the mean is fed only while that window exists and is visible.
    const bool averaging = average != nullptr && !average->isHidden();
    // box starts as the shown value; whatever Take leaves in it is copied back to eValue for every
    // outcome other than Passed.
    QString box = eValue->text();
    const TValueOutcome outcome = valueSearch_.Take(text, StringToAnsiStd(eSearcString->text()), eAX->text(),
                                                    eB->text(), averaging, box, Mean);
    if (outcome.Kind != TValueOutcome::Passed) {
        eValue->setText(box);
        ShowValueFailure(outcome.Failure);
    }
    if (outcome.MeanAdded) {
        // Both fields show Mean as Take left it: its running mean and its sample count.
        average->eAvrage->setText(QString::fromStdString(FloatToStr(Mean.RunningMean)));
        average->eSample->setText(QString::number(Mean.SampleCount));
    }
    // Pause stops only the display; the value search above and the port's log run for every chunk.
    if (!Paused) mTerminal->appendPlainText(TerminalLine(text, ShowDateTime, windows_.Now()));
}

// Every sentence that passes the splitter arrives here and is dropped.
void TTervalisMainWindow::zSerialUnknownCommand(QObject*, const std::string&) {}

void TTervalisMainWindow::bPauseClick() {
    // Only bConnectClick clears Paused again.
    Paused = true;
}

void TTervalisMainWindow::DateTime1Click() {
    ShowDateTime = !ShowDateTime;
}

void TTervalisMainWindow::Clear1Click() {
    mTerminal->setPlainText(QString());
}

void TTervalisMainWindow::Timer1Timer() {
    // More than 1000 blocks empties the whole terminal rather than trimming the oldest lines, the
    // same as Clear1Click.
    if (mTerminal->document()->blockCount() > 1000) mTerminal->setPlainText(QString());
}

void TTervalisMainWindow::ShowControls1Click() {
    pSettings->setVisible(pSettings->isHidden());
}

void TTervalisMainWindow::About2Click() {
    if (windows_.fAbout != nullptr) windows_.fAbout->show();
}

void TTervalisMainWindow::PopupMenu11Click() {
    if (windows_.fAverage != nullptr) windows_.fAverage->show();
}

void TTervalisMainWindow::Button1Click() {
    // The carriage return ends the typed text as one line, the same character set as the port's
    // sentence terminator.
    const std::string text = StringToAnsiStd(eBroadcast->text()) + '\r';
    zSerial->Send(text); // "Port ... is not open." goes to the error box; no terminal line then
    // The echo never carries a date and appears even while paused; TerminalLine turns the trailing
    // carriage return into a line break.
    mTerminal->appendPlainText(TerminalLine(text, false, QDateTime()));
}

} // namespace varnel
