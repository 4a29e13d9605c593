/*
 * A dialog that edits the NTRIP connection settings, drives a TVarnelNTRIPClient with them, shows
 * its log and byte counts, and forwards received correction bytes to an output serial port. The
 * constructor takes every outside dependency from TNTRIPSettingsEnvironment, using defaults for
 * the ones left empty. It then builds the controls, lays them out, wires the signals, and only
 * then adopts or creates the client and loads the settings. Settings live in an INI section and
 * profiles in a tab-separated text file, and a password is moved into the password store whenever
 * the store answers. A half-second timer runs the deferred auto-connect, the 30-second data
 * watchdog and the counters.
 */
#include "positioning/NTRIPSettingsWindow.h"
#include "platform/SaveFile.h"
#include "platform/WindowFit.h"
#include "platform/WindowPlacement.h"

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/EventLog.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "platform/SurveyFolders.h"
#include "positioning/RtcmReportWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QShowEvent>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace varnel {

namespace {

const QString kSection = QStringLiteral("NTRIP");
const QString kDefaultServer = QStringLiteral("rtk2go.com");
const QString kIniPasswordKey = QStringLiteral("NTRIP password");
const QString kItem0 = QStringLiteral("This port (GPS)");

// A profile field never carries the separators of the file.
QString ProfileField(QString text) {
    // Tabs separate a profile line's fields and CR or LF separate its lines, so each becomes a
    // space; a tab left in a server name would shift every later field.
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return text;
}

// The lines of a text file (CR LF or LF), read as ANSI; empty when it cannot be read.
QStringList ReadLines(const QString& fileName, bool* ok = nullptr) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    QStringList lines = AnsiToString(file.readAll()).split(QLatin1Char('\n'));
    // A final newline leaves one empty string after the split; dropping it keeps each rewrite from
    // adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

// Writes the lines with CR LF through a temporary file; ownerOnly gives the file mode 0600.
bool WriteLines(const QString& fileName, const QStringList& lines, bool ownerOnly) {
    const QFileDevice::Permissions mode =
        ownerOnly ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions();
    return WriteWholeFile(fileName, AnsiLines(lines), nullptr, nullptr, mode);
}

} // namespace

int OutputBaudRate(int index) {
    static const int rates[] = {4800, 9600, 19200, 38400, 57600, 115200};
    // Index i of the baud box maps to rates[i], in the same order as its items; any other index,
    // including −1 for no selection, gives 115200.
    return index >= 0 && index <= 5 ? rates[index] : 115200;
}

QString FormatThousands(qint64 value) {
    // Commas are inserted right to left on the absolute value, so earlier positions stay valid and
    // the sign is put back afterwards. For example, 1234567 has 7 digits: commas go in at 4 and
    // then at 1, giving 1,234,567.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

TNTRIPSettingsWindow::TNTRIPSettingsWindow(QWidget* parent, TNTRIPSettingsEnvironment environment)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmNTRIPSettings"));
    setWindowTitle(QStringLiteral("Varnel NTRIP Client"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    // A single fixed border with the system menu and the close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // Empty names from the environment mean the defaults: an INI named after the executable and
    // profiles.txt in the executable's folder.
    IniFileName = environment.iniFileName.isEmpty()
                      ? QCoreApplication::applicationFilePath() + QStringLiteral(".INI")
                      : environment.iniFileName;
    ProfilesFileName = environment.profilesFileName.isEmpty()
                           ? QCoreApplication::applicationDirPath() + QStringLiteral("/profiles.txt")
                           : environment.profilesFileName;
    // A store passed in is only borrowed; the keychain store made otherwise is owned through
    // ownStore_ and dies with the window.
    if (environment.passwordStore) {
        store_ = environment.passwordStore;
    } else {
        ownStore_ = std::make_unique<TKeychainPasswordStore>();
        store_ = ownStore_.get();
    }
    surveyRoot_ = environment.surveyRoot.isEmpty() ? SurveyRoot() : environment.surveyRoot;
    // Every time the window reads comes from now_, so a test can fix the clock.
    now_ = environment.now ? environment.now : [] { return QDateTime::currentDateTime(); };
    firstPlace_ = environment.firstPlace;
    sharedClient_ = environment.client;
    // A session without a root is built from today's date under the survey root.
    session_ = environment.session.Root.isEmpty() ? SessionPaths::Build(now_().date(), surveyRoot_)
                                                  : environment.session;
    dialogs_ = environment.dialogs ? environment.dialogs : &Dialogs();
    // Gives the 30-second watchdog a start point before any data arrive.
    LastDataTime = now_();

    // The order matters: loading settings writes into the controls, fires signals through the
    // connections made just before, and needs the client.
    BuildControls();
    BuildLayout();
    ConnectControls();
    CreateClientAndLoadSettings();
}

// The controls with their names, captions and starting values.
void TNTRIPSettingsWindow::BuildControls() {
    // Each helper makes a child of the dialog, so it is deleted with the window; the object name
    // lets findChild locate it.
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    lblProfile = label("lblProfile", "Profile");
    boxProfile = new QComboBox(this);
    boxProfile->setObjectName(QStringLiteral("boxProfile"));
    btnSaveProfile = button("btnSaveProfile", "+");
    lblServer = label("lblServer", "Server Address");
    edtServer = edit("edtServer", "");
    edtServer->setText(kDefaultServer);
    lblPort = label("lblPort", "Port");
    edtPort = edit("edtPort", "2101");
    lblUsername = label("lblUsername", "Username");
    edtUsername = edit("edtUsername", "");
    lblPassword = label("lblPassword", "Password");
    edtPassword = edit("edtPassword", "");
    edtPassword->setEchoMode(QLineEdit::Password);
    lblOutputPosition = label("lblOutputPosition", "Output Position");
    rbFromGPS = new QRadioButton(QStringLiteral("From GPS"), this);
    rbFromGPS->setObjectName(QStringLiteral("rbFromGPS"));
    rbFromGPS->setChecked(true);
    rbManual = new QRadioButton(QStringLiteral("Manual"), this);
    rbManual->setObjectName(QStringLiteral("rbManual"));
    lblLatitude = label("lblLatitude", "Latitude (deg)");
    edtLatitude = edit("edtLatitude", "0.0");
    lblLongitude = label("lblLongitude", "Longitude (deg)");
    edtLongitude = edit("edtLongitude", "0.0");
    lblMountpoint = label("lblMountpoint", "Mountpoint");
    boxMountpoint = new QComboBox(this);
    boxMountpoint->setObjectName(QStringLiteral("boxMountpoint"));
    // Editable, so a mountpoint can be typed without fetching the source table.
    boxMountpoint->setEditable(true);
    btnFetchSources = button("btnFetchSources", "Fetch Sources");
    chkShowLog = new QCheckBox(QStringLiteral("Show Log"), this);
    chkShowLog->setObjectName(QStringLiteral("chkShowLog"));
    chkShowLog->setChecked(true);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    memoLog = new QPlainTextEdit(this);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    // At most kMaxLogLines lines are kept; the oldest are dropped from the top.
    memoLog->setMaximumBlockCount(kMaxLogLines);
    memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Consolas"));
    mono.setStyleHint(QFont::Monospace);
    memoLog->setFont(mono);
    lblOutputPort = label("lblOutputPort", "Output Port");
    lblOutputBaud = label("lblOutputBaud", "Baud");
    chkOutputPort = new QCheckBox(QStringLiteral("Enable"), this);
    chkOutputPort->setObjectName(QStringLiteral("chkOutputPort"));
    boxOutputPort = new QComboBox(this);
    boxOutputPort->setObjectName(QStringLiteral("boxOutputPort"));
    boxOutputPort->setEditable(true);
    // Editable so that a device path missing from the list can be typed; NoInsert keeps the typed
    // path out of the items.
    boxOutputPort->setInsertPolicy(QComboBox::NoInsert);
    boxOutputBaud = new QComboBox(this);
    boxOutputBaud->setObjectName(QStringLiteral("boxOutputBaud"));
    boxOutputBaud->addItems({"4800", "9600", "19200", "38400", "57600", "115200"});
    // Item 5 is 115200, the same rate OutputBaudRate falls back to.
    boxOutputBaud->setCurrentIndex(5);
    lblBytesReceived = label("lblBytesReceived", "Bytes Received");
    lblBytesReceivedValue = label("lblBytesReceivedValue", "0");
    lblBytesSent = label("lblBytesSent", "Bytes Sent");
    lblBytesSentValue = label("lblBytesSentValue", "0");
    for (QLabel* value : {lblBytesReceivedValue, lblBytesSentValue}) {
        QPalette green = value->palette(); // green counts, as dark or light as the background needs
        green.setColor(QPalette::WindowText,
                       varnel::ReadableOn(green.color(QPalette::Window), QColor(0, 128, 0)));
        value->setPalette(green);
    }
    btnConnect = button("btnConnect", "Connect");
    btnFetch = button("btnFetch", "Fetch Sources");
    Button1 = button("Button1", "RTCM Parsing");
    btnClose = button("btnClose", "Close");
    tmrUpdate = new QTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    // The timer starts only after the settings are loaded.
    tmrUpdate->setInterval(500);
}

// The settings grid, the log, the output port, the counters and the buttons, one under another.
void TNTRIPSettingsWindow::BuildLayout() {
    auto* grid = new QGridLayout;
    int row = 0;
    // Without a third widget, the second spans columns 1 and 2, so every row ends at the same
    // right edge.
    auto addRow = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        grid->addWidget(a, row, 0);
        grid->addWidget(b, row, 1, 1, c ? 1 : 2);
        if (c) grid->addWidget(c, row, 2);
        ++row;
    };
    addRow(lblProfile, boxProfile, btnSaveProfile);
    addRow(lblServer, edtServer);
    addRow(lblPort, edtPort);
    addRow(lblUsername, edtUsername);
    addRow(lblPassword, edtPassword);
    addRow(lblOutputPosition, rbFromGPS, rbManual);
    addRow(lblLatitude, edtLatitude);
    addRow(lblLongitude, edtLongitude);
    addRow(lblMountpoint, boxMountpoint, btnFetchSources);
    addRow(chkShowLog, pbProgress);
    auto* outputRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblOutputPort, chkOutputPort, boxOutputPort,
                                                      lblOutputBaud, boxOutputBaud})
        outputRow->addWidget(w);
    auto* countersRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblBytesReceived, lblBytesReceivedValue, lblBytesSent,
                                                      lblBytesSentValue})
        countersRow->addWidget(w);
    auto* buttonsRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnConnect, btnFetch, Button1, btnClose})
        buttonsRow->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(memoLog, 1);
    layout->addLayout(outputRow);
    layout->addLayout(countersRow);
    layout->addLayout(buttonsRow);
    // The designed client area is 320 x 498; where the controls need more width with this font, the
    // smallest width that holds them.
    setFixedSize(std::max(kClientWidth, layout->minimumSize().width()), kClientHeight);
}

void TNTRIPSettingsWindow::ConnectControls() {
    connect(btnSaveProfile, &QPushButton::clicked, this, &TNTRIPSettingsWindow::SaveProfile);
    // activated fires only on a user's choice, not on setCurrentIndex, so LoadProfiles selecting a
    // profile does not copy its fields.
    connect(boxProfile, &QComboBox::activated, this, &TNTRIPSettingsWindow::boxProfileChange);
    connect(rbFromGPS, &QRadioButton::clicked, this, &TNTRIPSettingsWindow::UpdatePositionSource);
    connect(rbManual, &QRadioButton::clicked, this, &TNTRIPSettingsWindow::UpdatePositionSource);
    connect(btnFetchSources, &QPushButton::clicked, this, &TNTRIPSettingsWindow::btnFetchSourcesClick);
    // Both fetch buttons act alike; both are disabled during a fetch and enabled again by the
    // source table, or by a status of 0 or 4.
    connect(btnFetch, &QPushButton::clicked, this, &TNTRIPSettingsWindow::btnFetchSourcesClick);
    connect(chkShowLog, &QCheckBox::toggled, this, &TNTRIPSettingsWindow::chkShowLogClick);
    connect(chkOutputPort, &QCheckBox::toggled, this, &TNTRIPSettingsWindow::chkOutputPortClick);
    connect(btnConnect, &QPushButton::clicked, this, &TNTRIPSettingsWindow::btnConnectClick);
    connect(Button1, &QPushButton::clicked, this, &TNTRIPSettingsWindow::Button1Click);
    connect(btnClose, &QPushButton::clicked, this, &TNTRIPSettingsWindow::btnCloseClick);
    connect(tmrUpdate, &QTimer::timeout, this, &TNTRIPSettingsWindow::tmrUpdateTimer);
}

// The output ports, the client, the profiles and the stored settings; then the update timer runs.
void TNTRIPSettingsWindow::CreateClientAndLoadSettings() {
    FillOutputPorts();
    // A shared client is used as given; otherwise the window makes its own client as a child and
    // deletes it in the destructor.
    Client = sharedClient_ ? sharedClient_ : new TVarnelNTRIPClient(this);
    connect(Client, &TVarnelNTRIPClient::OnStatusChange, this, &TNTRIPSettingsWindow::ClientStatusChange);
    connect(Client, &TVarnelNTRIPClient::OnDataReceived, this, &TNTRIPSettingsWindow::ClientDataReceived);
    connect(Client, &TVarnelNTRIPClient::OnSourceTable, this, &TNTRIPSettingsWindow::ClientSourceTable);
    connect(Client, &TVarnelNTRIPClient::OnLog, this, &TNTRIPSettingsWindow::ClientLog);
    // LoadProfiles only fills the list and moves plain passwords into the store; the fields
    // themselves come from LoadSettings.
    LoadProfiles();
    LoadSettings();
    AddLogLine(QStringLiteral("Varnel NTRIP Client initialized"));
    tmrUpdate->start();
}

TNTRIPSettingsWindow::~TNTRIPSettingsWindow() {
    // The timer stops first so no tick reaches the client while it is being released; SaveSettings
    // then writes the final control values.
    tmrUpdate->stop();
    SaveSettings();
    CloseOutputPort();
    // A shared client keeps running for its owner; only this window's connections to it are cut,
    // so its signals stop reaching a destroyed view.
    if (Client && Client == sharedClient_) {
        // The owner's client goes on without its view.
        disconnect(Client, nullptr, this, nullptr);
        Client = nullptr;
    } else if (Client) {
        Client->SetSerialHandle(nullptr);
        Client->Disconnect();
        delete Client;
        Client = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// The owner's GNSS port and position

void TNTRIPSettingsWindow::ShowGpsPort(const QString& portName) {
    if (Client) AddLogLine(QStringLiteral("Serial port handle connected"));
    if (!portName.isEmpty()) {
        GpsPortName = portName;
        // Item 0 takes the port's name; LoadSettings recognises such a saved text only by its "
        // This Port (GPS)" ending.
        if (boxOutputPort->count() > 0)
            boxOutputPort->setItemText(0, portName + QStringLiteral(" This Port (GPS)"));
    }
}

void TNTRIPSettingsWindow::ShowGpsPosition(double latitude, double longitude) {
    // In manual mode the typed position is kept; otherwise the fields follow every fix, with eight
    // decimals.
    if (rbManual->isChecked()) return;
    edtLatitude->setText(QString::number(latitude, 'f', 8));
    edtLongitude->setText(QString::number(longitude, 'f', 8));
}

// ---------------------------------------------------------------------------------------------------
// Log

void TNTRIPSettingsWindow::AddLogLine(const QString& text) {
    memoLog->appendPlainText(now_().time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text);
}

QStringList TNTRIPSettingsWindow::LogLines() const {
    // An empty log gives an empty list, not the single empty string that split would return.
    if (memoLog->document()->isEmpty()) return {};
    return memoLog->toPlainText().split(QLatin1Char('\n'));
}

void TNTRIPSettingsWindow::ClientLog(const QString& text) {
    AddLogLine(text);
}

void TNTRIPSettingsWindow::NotePlainPassword(const QString& fileName) {
    // Logged once per file for the window's life; otherwise every SaveSettings would repeat it.
    if (plainPasswordNoted_.contains(fileName)) return;
    plainPasswordNoted_.insert(fileName);
    AddLogLine(QStringLiteral("No keyring available: the password is kept in ") + fileName +
               QStringLiteral(", readable only by you."));
}

// ---------------------------------------------------------------------------------------------------
// Settings

void TNTRIPSettingsWindow::LoadSettings() {
    // Blocks SaveSettings while the controls are filled, since toggled signals fired here would
    // write half-loaded values back.
    loadingSettings_ = true;
    TIniFile ini(IniFileName);
    edtServer->setText(ini.ReadString(kSection, QStringLiteral("Server"), kDefaultServer));
    edtPort->setText(ini.ReadString(kSection, QStringLiteral("Port"), QStringLiteral("2101")));
    edtUsername->setText(ini.ReadString(kSection, QStringLiteral("Username"), QString()));
    bool moved = false;
    const QString plain = ini.ReadString(kSection, QStringLiteral("Password"), QString());
    edtPassword->setText(LoadPassword(*store_, kIniPasswordKey, plain, moved));
    // A password that moved to the keyring is erased from the INI at once; one that stays plain
    // first gets the owner-only mode and is noted in the log.
    if (moved) {
        ini.WriteString(kSection, QStringLiteral("Password"), QString());
    } else if (!plain.isEmpty()) {
        RestrictToOwner(IniFileName);
        NotePlainPassword(IniFileName);
    }
    const QString mountPoint = ini.ReadString(kSection, QStringLiteral("MountPoint"), QString());
    if (!mountPoint.isEmpty()) {
        // The saved mountpoint is the only item until a source table is fetched.
        boxMountpoint->addItem(mountPoint);
        boxMountpoint->setCurrentIndex(0);
    }
    const bool manual = ini.ReadBool(kSection, QStringLiteral("UseManualPosition"), false);
    (manual ? rbManual : rbFromGPS)->setChecked(true);
    edtLatitude->setText(ini.ReadString(kSection, QStringLiteral("Latitude"), QStringLiteral("0.0")));
    edtLongitude->setText(ini.ReadString(kSection, QStringLiteral("Longitude"), QStringLiteral("0.0")));
    const QString outputPort = ini.ReadString(kSection, QStringLiteral("OutputPort"), QString());
    if (!outputPort.isEmpty()) {
        // A listed port is selected; a path typed earlier (pseudo-terminals are not listed) is typed
        // again; the GNSS port's item keeps item 0 whatever port name it showed.
        const int at = boxOutputPort->findText(outputPort);
        if (at >= 0)
            boxOutputPort->setCurrentIndex(at);
        else if (!outputPort.endsWith(QLatin1String(" This Port (GPS)")))
            boxOutputPort->setEditText(outputPort);
    }
    const int baud = ini.ReadInteger(kSection, QStringLiteral("OutputBaud"), 5);
    // A stored index outside the list gives −1, meaning no selection, and OutputBaudRate then uses
    // 115200.
    boxOutputBaud->setCurrentIndex(baud >= 0 && baud < boxOutputBaud->count() ? baud : -1);
    // The toggled connection already exists, so a stored true opens the output port here; that
    // path's SaveSettings call is blocked by loadingSettings_.
    SetOutputChecked(ini.ReadBool(kSection, QStringLiteral("OutputEnabled"), false));
    AutoConnect = ini.ReadBool(kSection, QStringLiteral("AutoConnect"), false);
    loadingSettings_ = false;
    // Runs after the flag clears; it sets the fields' read-only state and the client's
    // ManualPosition.
    UpdatePositionSource();
    // The connection is not made here but on the first timer tick, after construction has
    // finished.
    if (AutoConnect && !boxMountpoint->currentText().isEmpty()) {
        AutoConnectPending = true;
        AddLogLine(QStringLiteral("Auto-connect enabled - will connect on startup"));
    }
}

void TNTRIPSettingsWindow::SaveSettings() {
    if (loadingSettings_) return;
    TIniFile ini(IniFileName);
    // StorePassword also writes the keyring, or removes the stored password when the field is
    // empty, so each save updates the keyring too.
    const QString passwordField = StorePassword(*store_, kIniPasswordKey, edtPassword->text());
    if (!passwordField.isEmpty()) {
        RestrictToOwner(IniFileName); // before the password reaches the file
        NotePlainPassword(IniFileName);
    }
    ini.WriteString(kSection, QStringLiteral("Server"), edtServer->text());
    ini.WriteString(kSection, QStringLiteral("Port"), edtPort->text());
    ini.WriteString(kSection, QStringLiteral("Username"), edtUsername->text());
    ini.WriteString(kSection, QStringLiteral("Password"), passwordField);
    ini.WriteString(kSection, QStringLiteral("MountPoint"), boxMountpoint->currentText());
    ini.WriteBool(kSection, QStringLiteral("UseManualPosition"), rbManual->isChecked());
    ini.WriteString(kSection, QStringLiteral("Latitude"), edtLatitude->text());
    ini.WriteString(kSection, QStringLiteral("Longitude"), edtLongitude->text());
    ini.WriteString(kSection, QStringLiteral("OutputPort"), boxOutputPort->currentText());
    ini.WriteInteger(kSection, QStringLiteral("OutputBaud"), boxOutputBaud->currentIndex());
    ini.WriteBool(kSection, QStringLiteral("OutputEnabled"), chkOutputPort->isChecked());
    ini.WriteBool(kSection, QStringLiteral("AutoConnect"), AutoConnect);
}

void TNTRIPSettingsWindow::UpdatePositionSource() {
    const bool manual = rbManual->isChecked();
    for (QLineEdit* e : {edtLatitude, edtLongitude}) {
        e->setEnabled(true);
        // In GPS mode the fields are read-only rather than disabled, with the button colour as
        // background; manual mode restores the normal base colour.
        e->setReadOnly(!manual);
        QPalette p = e->palette();
        p.setColor(QPalette::Base,
                   manual ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        e->setPalette(p);
    }
    // The client takes the mode at once, not only on the next Connect.
    if (Client) Client->ManualPosition = manual;
}

// ---------------------------------------------------------------------------------------------------
// Profiles

QString TNTRIPSettingsWindow::ProfilePasswordKey(const QString& name) const {
    return QStringLiteral("NTRIP profile ") + name;
}

void TNTRIPSettingsWindow::LoadProfiles() {
    boxProfile->clear();
    // Item 0 is the placeholder, so profiles start at index 1.
    boxProfile->addItem(QStringLiteral("<New Profile>"));
    if (QFile::exists(ProfilesFileName)) {
        QStringList lines = ReadLines(ProfilesFileName);
        bool moved = false, plainLeft = false;
        for (QString& line : lines) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // A line without a tab is no profile; it is skipped here but written back unchanged.
            if (tab < 0) continue;
            boxProfile->addItem(line.left(tab));
            // A password kept in the file moves into the keyring.
            QStringList fields = line.split(QLatin1Char('\t'));
            // The fields are name, server, port, user, password, latitude and longitude, so field
            // 4 is the password.
            if (fields.size() > 4 && !fields[4].isEmpty()) {
                bool m = false;
                LoadPassword(*store_, ProfilePasswordKey(fields[0]), fields[4], m);
                if (m) {
                    fields[4].clear();
                    line = fields.join(QLatin1Char('\t'));
                    moved = true;
                } else {
                    plainLeft = true;
                }
            }
        }
        // The file is rewritten only when a password was taken out, and stays owner-only while
        // another plain one remains; with nothing moved, only the mode is narrowed.
        if (moved)
            WriteLines(ProfilesFileName, lines, plainLeft);
        else if (plainLeft)
            RestrictToOwner(ProfilesFileName);
        if (plainLeft) NotePlainPassword(ProfilesFileName);
    }
    // The first profile is selected, but its fields are not copied, as setCurrentIndex does not
    // fire activated.
    boxProfile->setCurrentIndex(boxProfile->count() > 1 ? 1 : 0);
}

void TNTRIPSettingsWindow::boxProfileChange() {
    // The placeholder or a missing file leaves the fields as they are.
    if (boxProfile->currentIndex() <= 0 || !QFile::exists(ProfilesFileName)) return;
    // The chosen profile's line is found by its name, whatever else the file holds.
    const QString name = boxProfile->currentText();
    bool ok = false;
    const QStringList lines = ReadLines(ProfilesFileName, &ok);
    if (!ok) return;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2 || fields[0] != name) continue;
        // Server, port, user and password are copied only when the line has five fields, and the
        // position only when it has seven; a shorter line leaves the other fields untouched.
        if (fields.size() > 4) {
            edtServer->setText(fields[1]);
            edtPort->setText(fields[2]);
            edtUsername->setText(fields[3]);
            bool moved = false;
            // An empty field reads the keyring; a plain one is also written there, though the file
            // line keeps it until the next LoadProfiles.
            edtPassword->setText(LoadPassword(*store_, ProfilePasswordKey(name), fields[4], moved));
        }
        if (fields.size() > 6) {
            edtLatitude->setText(fields[5]);
            edtLongitude->setText(fields[6]);
        }
        return;
    }
}

void TNTRIPSettingsWindow::SaveProfile() {
    const QString server = ProfileField(edtServer->text());
    const QString port = ProfileField(edtPort->text());
    const QString user = ProfileField(edtUsername->text());
    // The name comes from the connection itself: user ab, server h and port 2101 give ab@h:2101,
    // so saving the same connection again replaces its line.
    const QString name =
        (user.isEmpty() ? QString() : user + QLatin1Char('@')) + server + QLatin1Char(':') + port;
    const QString passwordField =
        ProfileField(StorePassword(*store_, ProfilePasswordKey(name), edtPassword->text()));
    const QString line = QStringList{name,
                                     server,
                                     port,
                                     user,
                                     passwordField,
                                     ProfileField(edtLatitude->text()),
                                     ProfileField(edtLongitude->text())}
                             .join(QLatin1Char('\t'));
    bool ok = true;
    QStringList lines;
    // A file that exists but cannot be read is not overwritten; the error is logged instead.
    if (QFile::exists(ProfilesFileName)) lines = ReadLines(ProfilesFileName, &ok);
    if (ok) {
        bool replaced = false;
        for (QString& l : lines) {
            // Matching the name together with its tab keeps h:2101 from matching a line named
            // h:21010.
            if (l.startsWith(name + QLatin1Char('\t'))) {
                l = line;
                replaced = true;
                break;
            }
        }
        if (!replaced) lines << line;
        // The mode is decided over all lines, so a plain password in any other profile keeps the
        // whole file owner-only.
        bool plain = false;
        for (const QString& l : lines) {
            const QStringList f = l.split(QLatin1Char('\t'));
            plain = plain || (f.size() > 4 && !f[4].isEmpty());
        }
        ok = WriteLines(ProfilesFileName, lines, plain);
        if (ok && plain) NotePlainPassword(ProfilesFileName);
    }
    AddLogLine(ok ? QStringLiteral("Profile saved: ") + name : QStringLiteral("Error saving profile"));
    // The list is rebuilt from the file, and then the saved profile is selected again.
    LoadProfiles();
    const int at = boxProfile->findText(name);
    if (at >= 0) boxProfile->setCurrentIndex(at);
}

// ---------------------------------------------------------------------------------------------------
// Connection

void TNTRIPSettingsWindow::btnConnectClick() {
    // The button toggles: a connected client is disconnected; otherwise a connection is started.
    if (Client->Connected) {
        AddLogLine(QStringLiteral("Disconnecting (manual)..."));
        // A manual disconnect also turns auto-connect off for the next start and stops the
        // client's own reconnecting.
        AutoConnect = false;
        SaveSettings();
        Client->AutoReconnect = false;
        Client->Disconnect();
        // The client raises no status on a manual disconnect; the window shows the end as any other.
        ReceivingData = false;
        ShowStatus(0);
        return;
    }
    if (boxMountpoint->currentText().isEmpty()) {
        AddLogLine(QStringLiteral("Please select a mountpoint first"));
        return;
    }
    // Saved before connecting, so the settings persist even when the connection fails.
    SaveSettings();
    Client->Host = edtServer->text();
    // A port that is not a number falls back to 2101, as latitude and longitude fall back to 0.
    Client->Port = StrToIntDef(StringToAnsiStd(edtPort->text()), 2101);
    Client->Username = edtUsername->text();
    Client->Password = edtPassword->text();
    Client->MountPoint = boxMountpoint->currentText();
    Client->ManualPosition = rbManual->isChecked();
    Client->Latitude = static_cast<double>(StrToFloatDef(StringToAnsiStd(edtLatitude->text()), 0));
    Client->Longitude = static_cast<double>(StrToFloatDef(StringToAnsiStd(edtLongitude->text()), 0));
    AddLogLine(QStringLiteral("Position: ") + edtLatitude->text() + QStringLiteral(", ") +
               edtLongitude->text());
    AddLogLine(QStringLiteral("Connecting to ") + edtServer->text() + QLatin1Char(':') + edtPort->text() +
               QLatin1Char('/') + boxMountpoint->currentText());
    // The button shows Disconnect at once, before the client's first status arrives.
    Client->AutoReconnect = true;
    Client->Connect();
    btnConnect->setText(QStringLiteral("Disconnect"));
}

void TNTRIPSettingsWindow::btnFetchSourcesClick() {
    // The source table needs only the server, port and credentials, not the mountpoint.
    Client->Host = edtServer->text();
    Client->Port = StrToIntDef(StringToAnsiStd(edtPort->text()), 2101);
    Client->Username = edtUsername->text();
    Client->Password = edtPassword->text();
    AddLogLine(QStringLiteral("Fetching source table..."));
    btnFetchSources->setEnabled(false);
    btnFetch->setEnabled(false);
    Client->FetchSourceTable();
}

void TNTRIPSettingsWindow::ClientSourceTable(const QStringList& mountPoints) {
    btnFetchSources->setEnabled(true);
    btnFetch->setEnabled(true);
    boxMountpoint->clear();
    boxMountpoint->addItems(mountPoints);
    // The list is replaced, so a typed mountpoint is lost; the first entry is selected when there
    // is one.
    if (!mountPoints.isEmpty()) boxMountpoint->setCurrentIndex(0);
    AddLogLine(QStringLiteral("Found %1 mount points").arg(mountPoints.size()));
}

void TNTRIPSettingsWindow::ClientStatusChange(int status, const QString& /*text*/) {
    // Statuses index ShowStatus's tables: 0 disconnected, 1 connecting, 2 connected, 3 receiving,
    // 4 error. A hidden window reappears only if data had been arriving, so a failed first attempt
    // stays quiet.
    if (status == 0 || status == 4) {
        btnFetchSources->setEnabled(true);
        btnFetch->setEnabled(true);
        if (ReceivingData) {
            ReceivingData = false;
            if (isHidden()) {
                show();
                AddLogLine(QStringLiteral("Connection lost - showing NTRIP settings"));
            }
        }
    }
    // The first data after a connect turns auto-connect on and saves it, so the next start
    // reconnects.
    if (status == 3) {
        ReceivingData = true;
        if (!AutoConnect) {
            AutoConnect = true;
            SaveSettings();
            AddLogLine(QStringLiteral("Auto-connect enabled for next startup"));
        }
    }
    ShowStatus(status);
}

void TNTRIPSettingsWindow::ShowStatus(int status) {
    static const char* const buttons[] = {"Connect", "Connecting...", "Disconnect", "Disconnect", "Connect"};
    static const char* const captions[] = {"Disconnected", "Connecting...", "Connected", "Receiving Data",
                                           "Error"};
    // Any other number leaves the button and the title as they are.
    if (status >= 0 && status <= 4) {
        btnConnect->setText(QString::fromLatin1(buttons[status]));
        setWindowTitle(QStringLiteral("Varnel NTRIP Client - ") + QString::fromLatin1(captions[status]));
    }
}

void TNTRIPSettingsWindow::ClientDataReceived(const char* data, int length) {
    // Each chunk restarts the watchdog, goes to an open output port, and is then scanned for base
    // stations.
    LastDataTime = now_();
    // With item 0 chosen, OutputHandle is null and WriteOutputPort does nothing; the client
    // forwards the bytes itself through ForwardToSerial.
    if (OutputOpen) WriteOutputPort(data, length);
    ScanBaseStations(data, length);
}

void TNTRIPSettingsWindow::ScanBaseStations(const char* data, int length) {
    for (const TBaseStation& s : varnel::ScanBaseStations(data, length)) {
        // Only stations that LastBase reports as new are logged, so a repeated message adds one
        // line rather than one per chunk.
        if (!LastBase.IsNew(s, false)) continue;
        AddLogLine(QStringLiteral("Base #") + BaseStationText(s));
        // The event line is written only when the session's log folder already exists; it is not
        // created here.
        if (QDir(session_.LogFolder).exists()) {
            const QDateTime now = now_();
            AppendLogLine(EventLogPath(session_, now.date()), StringToAnsi(BaseStationEventLine(s, now)),
                          now);
        }
        // Stored after logging, so a later chunk with the same station is skipped.
        LastBase.Store(s);
    }
}

void TNTRIPSettingsWindow::tmrUpdateTimer() {
    if (!Client) return;
    // The auto-connect deferred by LoadSettings runs once, on the first tick.
    if (AutoConnectPending) {
        AutoConnectPending = false;
        if (!Client->Connected) {
            AddLogLine(QStringLiteral("Auto-reconnecting..."));
            btnConnectClick();
        }
    }
    // Once shown, isHidden turns false, so the warning is not repeated on every tick until the
    // window is hidden again.
    if (ReceivingData && Client->Connected && LastDataTime.msecsTo(now_()) > 30000 && isHidden()) {
        show();
        AddLogLine(QStringLiteral("No data received for 30 seconds - showing NTRIP settings"));
    }
    lblBytesReceivedValue->setText(FormatThousands(Client->BytesReceived));
    lblBytesSentValue->setText(FormatThousands(Client->BytesSent));
    // The bar cycles with the received bytes, sweeping 0..99 every 5000 bytes; for example, 12345
    // bytes gives 2345 / 50 = 46.
    pbProgress->setValue(static_cast<int>((Client->BytesReceived % 5000) / 50));
}

void TNTRIPSettingsWindow::chkShowLogClick() {
    memoLog->setVisible(chkShowLog->isChecked());
}

void TNTRIPSettingsWindow::btnCloseClick() {
    // Close only hides the window; the client keeps running, and a lost connection or the watchdog
    // can show the window again.
    hide();
}

// ---------------------------------------------------------------------------------------------------
// RTCM report

void TNTRIPSettingsWindow::Button1Click() {
    const QByteArray tail = Client ? Client->ReceivedTail() : QByteArray();
    // Fewer than 6 received bytes count as no data.
    if (!Client || tail.size() < 6) {
        AddLogLine(QStringLiteral("No RTCM data to parse"));
        return;
    }
    // Created once and reused; it is a child shown as its own top-level window.
    if (!ReportWindow) {
        ReportWindow = new TRtcmReportWindow(this, surveyRoot_, now_, dialogs_);
        ReportWindow->setWindowFlag(Qt::Window);
    }
    ReportWindow->ClearReport();
    ReportWindow->show();
    TRtcmReportInput input;
    input.buffer = tail;
    input.now = now_();
    // Uses the standard offset, without daylight saving, in minutes; for example, 3600 s gives 60.
    input.utcOffsetMinutes = QTimeZone::systemTimeZone().standardTimeOffset(input.now) / 60;
    input.vesselLatitude = Client->Latitude;
    input.vesselLongitude = Client->Longitude;
    input.vesselAltitude = Client->Altitude;
    input.manualPosition = Client->ManualPosition;
    const TRtcmReport report = BuildRtcmReport(input);
    for (const QString& line : report.lines)
        ReportWindow->AddReportLine(line);
    // Logged as in ScanBaseStations, but nothing is written to the event log here.
    if (report.positionValid && LastBase.IsNew(report.station, true)) {
        AddLogLine(QStringLiteral("Base #") + BaseStationText(report.station));
        LastBase.Store(report.station);
    }
}

// ---------------------------------------------------------------------------------------------------
// Correction output port

void TNTRIPSettingsWindow::FillOutputPorts() {
    boxOutputPort->clear();
    // Item 0 stands for the GNSS input port; OpenOutputPort recognises it by comparing with item
    // 0's current text.
    boxOutputPort->addItem(kItem0);
    boxOutputPort->addItems(AvailableSerialPorts());
    boxOutputPort->setCurrentIndex(0);
}

void TNTRIPSettingsWindow::SetOutputChecked(bool checked) {
    chkOutputPort->setChecked(checked);
}

void TNTRIPSettingsWindow::chkOutputPortClick() {
    if (chkOutputPort->isChecked())
        OpenOutputPort();
    else
        CloseOutputPort();
    SaveSettings();
}

void TNTRIPSettingsWindow::OpenOutputPort() {
    if (OutputOpen) CloseOutputPort();
    const QString item = boxOutputPort->currentText().trimmed();
    if (item.isEmpty()) {
        AddLogLine(QStringLiteral("No output port selected"));
        SetOutputChecked(false);
        return;
    }
    // Item 0 opens nothing: the client writes the corrections back to the GPS port itself.
    if (item == boxOutputPort->itemText(0)) {
        OutputHandle = nullptr;
        OutputOpen = true;
        Client->ForwardToSerial = true;
        AddLogLine(QStringLiteral("Output enabled: Using GPS input port"));
        return;
    }
    // A separate port takes the bytes, so the client stops writing them to the GPS port.
    Client->ForwardToSerial = false;
    auto* port = new QSerialPort(this);
    TSerialSettings settings;
    // The rate comes from the baud box's index, and DTR and RTS are requested on.
    settings.baudRate = OutputBaudRate(boxOutputBaud->currentIndex());
    settings.dtr = true;
    settings.rts = true;
    const QString error = OpenSerialPort(*port, SerialDevicePath(item), settings);
    // Unchecking the box fires chkOutputPortClick again, which closes the port and saves the
    // settings.
    if (!error.isEmpty()) {
        delete port;
        AddLogLine(QStringLiteral("Failed to open output port: ") + item);
        SetOutputChecked(false);
        return;
    }
    OutputHandle = port;
    OutputOpen = true;
    AddLogLine(QStringLiteral("Output port opened: ") + item + QStringLiteral(" @ ") +
               QString::number(settings.baudRate));
}

void TNTRIPSettingsWindow::CloseOutputPort() {
    if (OutputHandle) {
        OutputHandle->close();
        delete OutputHandle;
        OutputHandle = nullptr;
        AddLogLine(QStringLiteral("Output port closed"));
    }
    OutputOpen = false;
    // After any close the client forwards to the GPS port again, as it does for item 0.
    if (Client) Client->ForwardToSerial = true;
}

void TNTRIPSettingsWindow::WriteOutputPort(const char* data, int length) {
    // The bytes go to the port that is open, whatever the list shows now.
    if (!OutputOpen || !OutputHandle || !OutputHandle->isOpen() || length < 1) return;
    // bytesToWrite counts bytes still queued, so the queue never grows past kMaxOutputBacklog.
    if (OutputHandle->bytesToWrite() + length > kMaxOutputBacklog)
        return; // the port cannot keep up: the whole chunk is dropped
    OutputHandle->write(data, length);
}

void TNTRIPSettingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placement happens once, on the first show requested by the program rather than by the window
    // system, and only when firstPlace_ is set; a nullopt answer keeps Qt's position.
    if (placed_ || event->spontaneous() || !firstPlace_) return;
    placed_ = true;
    if (const std::optional<QPoint> at = firstPlace_(*this)) PlaceFrame(*this, *at);
}

} // namespace varnel
