/*
 * Builds the settings dialog's five tabs (two serial port tabs, geodetic parameters, display
 * settings and a raw data monitor) and restores them from the settings file in FormCreate. After
 * that, every edit, box or list change rebuilds the session's TDeviceSettingsValues through
 * WriteSettings, so the live survey reads the window's current state. Checking the lock box saves
 * every tab to the settings file, logs a summary and disables the tabs; unchecking it only records
 * the unlock and enables them again. The display tab's handlers push grid and label choices into
 * windows_.Display and the canvas. The monitor memos receive incoming lines and are emptied once
 * they pass 100 lines.
 */
#include "survey/DeviceSettingsWindow.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "platform/SurveyFolders.h"
#include "platform/WindowFit.h"
#include "positioning/VarnelSerialGPS.h"
#include "survey/ColorBox.h"
#include "survey/DeviceSettings.h"
#include "survey/FormPlacement.h"
#include "survey/GeodeticSettings.h"
#include "survey/MapTick.h"
#include "survey/RealtimeWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel {

namespace {

// Key names are stored padded with trailing blanks: "Sensor Enabled" to 19 characters and "Gyro
// Enabled" to 17, and they must match the file in that form.
const QString kSensorEnabledKey = varnel::PaddedKey(QStringLiteral("Sensor Enabled"), 19);
const QString kGyroEnabledKey = varnel::PaddedKey(QStringLiteral("Gyro Enabled"), 17);
// The width of the "Port No" key differs between the two port sections: 15 for the GNSS section,
// 16 for the sensor section.
constexpr int kGpsPortKeyWidth = 15;
constexpr int kSensorPortKeyWidth = 16;

// The position of the list's chosen item: the item whose text is exactly the list's text, else -1.
int ChosenPosition(const QComboBox* list) {
    // Typed text that matches no item exactly, including a difference of case, gives -1 even when
    // the edit shows it.
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The chosen item's text, empty when none is chosen.
QString ChosenItemText(const QComboBox* list) {
    const int index = ChosenPosition(list);
    // Used for DTR and RTS, where a typed text that is not a list item must count as no choice.
    return index >= 0 ? list->itemText(index) : QString();
}

// Sets an editable list's text and keeps its chosen item in step; runs no change handler.
void SetListText(QComboBox* list, const QString& text) {
    const QSignalBlocker blocker(list);
    // The index is set first because choosing an item replaces the edit text. setEditText then
    // restores the exact text, which keeps typed values that are not items, with index -1.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    list->setEditText(text);
}

QComboBox* EditableList(QWidget* parent, const QString& name, const QStringList& items, const QString& text) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // NoInsert stops a typed text from being added as a new item, so the item lists stay fixed.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    SetListText(list, text);
    return list;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

} // namespace

// The order matters: the tabs are built, FormCreate restores them from the file, and only then are
// the write handlers connected. Restoring therefore does not rebuild the session copy once per
// field; the single WriteSettings at the end does it once.
TDeviceSettingsWindow::TDeviceSettingsWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("FGPS"));
    setWindowTitle(QStringLiteral("Settings"));
    // A dialog that stays above other windows; CustomizeWindowHint with only a title hint leaves
    // out the minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto page = [this](const char* name, const char* caption) {
        auto* p = new QWidget(PageControl1);
        p->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(p, QString::fromLatin1(caption));
        return p;
    };
    GPSTabSheet = page("GPSTabSheet", "GPS Settings");
    SensorTabSheet = page("SensorTabSheet", "Sensor (SBES) Settings");
    ParametersTabSheet = page("ParametersTabSheet", "Godetic Parameters");
    tGlobalSetting = page("tGlobalSetting", "Global Setting");
    TabSheet1 = page("TabSheet1", "I/O Port Monitor");
    CreatePortTab(GPSTabSheet, false);
    CreatePortTab(SensorTabSheet, true);
    CreateParametersTab();
    CreateGlobalSettingTab();
    CreateMonitorTab();
    // The display settings tab is the one shown first.
    PageControl1->setCurrentWidget(tGlobalSetting);
    layout->addWidget(PageControl1);

    auto* bottom = new QHBoxLayout;
    // In a button caption "&&" shows a single "&" rather than marking a shortcut letter.
    LockStateCheck1 = Box(this, "LockStateCheck1", "SAVE && LOCK SETTINGS", false);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bottom->addWidget(LockStateCheck1);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // Toggling the box by hand or from code both run LockStateCheck1Click; FormShow relies on
    // this, while FormCreate blocks it.
    connect(LockStateCheck1, &QCheckBox::toggled, this, GuardedSlot([this] { LockStateCheck1Click(); }));

    FormCreate();
    // The live survey's copy follows every change of what it reads (a list's text changes in its edit).
    const auto write = [this] { Guarded([this] { WriteSettings(); }); };
    // For an editable list, the line edit's textChanged catches typing that does not change the
    // chosen item.
    for (QLineEdit* e : {cSBESMessage->lineEdit(),
                         eSBESFormat,
                         edSMA,
                         edIF,
                         edPPM,
                         edRX,
                         edRY,
                         edRZ,
                         edSX,
                         edSY,
                         edSZ,
                         edCM,
                         edRL,
                         edSF,
                         edFE,
                         edFN,
                         eLCCSP1,
                         eLCCSP2,
                         eLCCSF,
                         eLCCCP,
                         eLCCM,
                         eLCCFE,
                         eLCCFN})
        connect(e, &QLineEdit::textChanged, this, write);
    for (QCheckBox* b : {SensorEnabled, GyroEnabled, cbUseLCCProjection, cLambert1})
        connect(b, &QCheckBox::toggled, this, write);
    for (QComboBox* list :
         {Port,      BaudRate,  DataWidth, StopBits, Parity,     Priority,   Delay,     NMEALog,
          LogTime,   EnableDTR, EnableRTS, SPort,    SBaudRate,  SDataWidth, SStopBits, SParity,
          SPriority, SDelay,    SNMEALog,  SLogTime, SEnableDTR, SEnableRTS}) {
        connect(list, &QComboBox::currentIndexChanged, this, write);
        // Every list here is editable, so both signals fire on a pick. WriteSettings may run twice
        // for one change, which only rebuilds the same values.
        if (list->lineEdit()) connect(list->lineEdit(), &QLineEdit::textChanged, this, write);
    }
    WriteSettings();
}

TDeviceSettingsWindow::~TDeviceSettingsWindow() {
    // The session's copy of the device settings is emptied together with the window.
    windows_.Session().Settings.Device.reset();
}

// Collects everything the live survey reads from this window into one TDeviceSettingsValues and
// replaces the session's copy as a whole, not field by field.
void TDeviceSettingsWindow::WriteSettings() {
    TDeviceSettingsValues v;
    v.TelegramType = cSBESMessage->currentText();
    v.TelegramFormat = eSBESFormat->text();
    v.SensorOn = SensorEnabled->isChecked();
    v.GyroOn = GyroEnabled->isChecked();
    v.Projection = Projection();
    v.Grid = GridSettingsOf(GridTexts());
    // The port tabs are stored twice: as converted values for ApplyPortTab and as the raw texts
    // for the settings file.
    v.GpsPort = PortTabValues(false);
    v.SensorPort = PortTabValues(true);
    v.GpsPortTexts = PortTabTexts(false);
    v.SensorPortTexts = PortTabTexts(true);
    windows_.Session().Settings.Device = std::move(v);
}

void TDeviceSettingsWindow::CreatePortTab(QWidget* pageWidget, bool sensor) {
    auto* form = new QFormLayout(pageWidget);
    // The sensor tab's lists get an "S" before their object names, such as "SBaudRate", matching
    // the S-prefixed members.
    const QString prefix = sensor ? QStringLiteral("S") : QString();
    // Takes the member by reference, so a single call both creates the list and stores it in the
    // GPS or sensor member chosen by the caller.
    const auto list = [&](QComboBox*& member, const char* name, const char* label, const QStringList& items,
                          const char* text) {
        member =
            EditableList(pageWidget, prefix + QString::fromLatin1(name), items, QString::fromLatin1(text));
        form->addRow(QString::fromLatin1(label), member);
    };
    // The last argument is the starting text, replaced in FormCreate by whatever the settings file
    // holds for that key.
    list(sensor ? SPort : Port, "Port", "Port", AvailableSerialPorts(), "/dev/ttyS0");
    list(sensor ? SBaudRate : BaudRate, "BaudRate", "Baud Rate", BaudRateItems(), "9600");
    list(sensor ? SDataWidth : DataWidth, "DataWidth", "Data Width", DataWidthItems(), "8");
    list(sensor ? SStopBits : StopBits, "StopBits", "Stop Bits", StopBitsItems(), "1");
    list(sensor ? SParity : Parity, "Parity", "Parity", ParityItems(), "None");
    list(sensor ? SPriority : Priority, "Priority", "Priority", PriorityItems(), "Normal");
    list(sensor ? SDelay : Delay, "Delay", "Delay", DelayItems(), "5");
    list(sensor ? SNMEALog : NMEALog, "NMEALog", "NMEA Log", BooleanItems(), "False");
    list(sensor ? SLogTime : LogTime, "LogTime", "Log Time", BooleanItems(), "False");
    list(sensor ? SEnableDTR : EnableDTR, "EnableDTR", "Enable DTR", BooleanItems(), "True");
    list(sensor ? SEnableRTS : EnableRTS, "EnableRTS", "Enable RTS", BooleanItems(), "True");
    if (!sensor) {
        GyroEnabled = Box(pageWidget, "GyroEnabled", "Enable Gyro", false);
        form->addRow(GyroEnabled);
        GPSSet = new QPushButton(QStringLiteral("GPS Set"), pageWidget);
        GPSSet->setObjectName(QStringLiteral("GPSSet"));
        form->addRow(GPSSet);
        connect(GPSSet, &QPushButton::clicked, this, GuardedSlot([this] { GPSSetClick(); }));
        // The GPS tab ends here; the sensor switch, the SBES Set button and the telegram group
        // exist only on the sensor tab.
        return;
    }
    SensorEnabled = Box(pageWidget, "SensorEnabled", "Sensor Enabled", false);
    form->addRow(SensorEnabled);
    SensorSet = new QPushButton(QStringLiteral("SBES Set"), pageWidget);
    SensorSet->setObjectName(QStringLiteral("SensorSet"));
    form->addRow(SensorSet);
    connect(SensorSet, &QPushButton::clicked, this, GuardedSlot([this] { SensorSetClick(); }));
    auto* group = new QGroupBox(QStringLiteral("SBESMessage"), pageWidget);
    auto* row = new QHBoxLayout(group);
    cSBESMessage = EditableList(group, QStringLiteral("cSBESMessage"), SBESTelegramItems(),
                                QStringLiteral("Varnel HXV"));
    eSBESFormat = Edit(group, "eSBESFormat");
    row->addWidget(cSBESMessage);
    row->addWidget(eSBESFormat);
    form->addRow(group);
    // textActivated fires only when the user picks an item, so restoring the telegram type from
    // the file does not overwrite the format text.
    connect(cSBESMessage, &QComboBox::textActivated, this, GuardedSlot([this] { cSBESMessageChange(); }));
}

void TDeviceSettingsWindow::CreateParametersTab() {
    auto* columns = new QHBoxLayout(ParametersTabSheet);
    auto* datum = new QFormLayout;
    const auto edit = [](QWidget* parent, QFormLayout* form, QLineEdit*& member, const char* name,
                         const char* label) {
        member = Edit(parent, name);
        form->addRow(QString::fromLatin1(label), member);
    };
    QWidget* p = ParametersTabSheet;
    edit(p, datum, edSMA, "edSMA", "Semi Major Axis");
    edit(p, datum, edIF, "edIF", "Flattening");
    edit(p, datum, edRX, "edRX", "X Rotation");
    edit(p, datum, edRY, "edRY", "Y Rotation");
    edit(p, datum, edRZ, "edRZ", "Z Rotation");
    edit(p, datum, edSX, "edSX", "X Shift");
    edit(p, datum, edSY, "edSY", "Y Shift");
    edit(p, datum, edSZ, "edSZ", "Z Shift");
    edit(p, datum, edPPM, "edPPM", "Scale Factor");
    cbUseDTP = Box(p, "cbUseDTP", "Use DTP", true);
    // The box cannot be changed by hand, but its state is still read from and written to the file
    // and shown in the summary.
    cbUseDTP->setEnabled(false);
    datum->addRow(cbUseDTP);
    edit(p, datum, edNameOfDatum, "edNameOfDatum", "Name of Datum");
    columns->addLayout(datum);

    auto* tm = new QGroupBox(QStringLiteral("TM Parameters"), p);
    auto* tmForm = new QFormLayout(tm);
    edit(tm, tmForm, edCM, "edCM", "Central Meridian");
    edit(tm, tmForm, edRL, "edRL", "Reference Latitude");
    edit(tm, tmForm, edSF, "edSF", "Scale Factor");
    edit(tm, tmForm, edFE, "edFE", "False Easting");
    edit(tm, tmForm, edFN, "edFN", "False Northing");
    cbUseTMProjection = Box(tm, "cbUseTMProjection", "Use Projection", true);
    tmForm->addRow(cbUseTMProjection);
    columns->addWidget(tm);

    auto* lcc = new QGroupBox(QStringLiteral("LCC Parameters"), p);
    auto* lccForm = new QFormLayout(lcc);
    edit(lcc, lccForm, eLCCSP1, "eLCCSP1", "Standard Parallel 1");
    edit(lcc, lccForm, eLCCSP2, "eLCCSP2", "Standard Parallel 2");
    edit(lcc, lccForm, eLCCSF, "eLCCSF", "Scale Factor");
    edit(lcc, lccForm, eLCCCP, "eLCCCP", "Central Parallel");
    edit(lcc, lccForm, eLCCM, "eLCCM", "Central Meridian");
    edit(lcc, lccForm, eLCCFE, "eLCCFE", "False Easting");
    edit(lcc, lccForm, eLCCFN, "eLCCFN", "False Norhing");
    cbUseLCCProjection = Box(lcc, "cbUseLCCProjection", "Use Projection", false);
    cLambert1 = Box(lcc, "cLambert1", "Use Lambert 1", false);
    lccForm->addRow(cbUseLCCProjection);
    lccForm->addRow(cLambert1);
    columns->addWidget(lcc);

    // A state change from code runs these as a click does.
    connect(cbUseTMProjection, &QCheckBox::toggled, this, GuardedSlot([this] { cbUseTMProjectionClick(); }));
    // The TM and LCC boxes each set the other to the opposite state; see cbUseTMProjectionClick.
    connect(cbUseLCCProjection, &QCheckBox::toggled, this,
            GuardedSlot([this] { cbUseLCCProjectionClick(); }));
    connect(cLambert1, &QCheckBox::toggled, this, GuardedSlot([this] { cLambert1Click(); }));
}

void TDeviceSettingsWindow::CreateGlobalSettingTab() {
    QWidget* p = tGlobalSetting;
    auto* column = new QVBoxLayout(p);
    // Builds a colour list with a starting colour, which FormCreate later replaces with the stored
    // one.
    const auto colorBox = [](QWidget* parent, const char* name, TColor color) {
        auto* box = new TColorBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->SetSelected(color);
        return box;
    };
    auto* grid = new QGroupBox(QStringLiteral("Grid"), p);
    auto* gridForm = new QFormLayout(grid);
    cbGridVisible = Box(grid, "cbGridVisible", "Show Grid", true);
    cbAutoGrid = Box(grid, "cbAutoGrid", "Auto Scale", false);
    edGridSpacingX = Edit(grid, "edGridSpacingX", QStringLiteral("100"));
    edGridSpacingY = Edit(grid, "edGridSpacingY", QStringLiteral("100"));
    cbGridColor = colorBox(grid, "cbGridColor", clSilver);
    gridForm->addRow(cbGridVisible);
    gridForm->addRow(cbAutoGrid);
    gridForm->addRow(QStringLiteral("Grid Spacing X"), edGridSpacingX);
    gridForm->addRow(QStringLiteral("Grid Spacing Y"), edGridSpacingY);
    gridForm->addRow(QStringLiteral("Grid Color"), cbGridColor);
    column->addWidget(grid);

    auto* depth = new QGroupBox(QStringLiteral("Depth Labels"), p);
    auto* depthForm = new QFormLayout(depth);
    cbShowDepthLabels = Box(depth, "cbShowDepthLabels", "Show Depth Labels", true);
    edDepthLabelSpacing = Edit(depth, "edDepthLabelSpacing", QStringLiteral("10"));
    edDepthLabelFontName = Edit(depth, "edDepthLabelFontName", QStringLiteral("Arial"));
    edDepthLabelFontSize = Edit(depth, "edDepthLabelFontSize", QStringLiteral("12"));
    cbTextColor = colorBox(depth, "cbTextColor", clBlack);
    depthForm->addRow(cbShowDepthLabels);
    depthForm->addRow(QStringLiteral("Label Spacing (m)"), edDepthLabelSpacing);
    depthForm->addRow(QStringLiteral("Font Name"), edDepthLabelFontName);
    depthForm->addRow(QStringLiteral("Font Size"), edDepthLabelFontSize);
    depthForm->addRow(QStringLiteral("Text Color"), cbTextColor);
    column->addWidget(depth);

    auto* events = new QGroupBox(QStringLiteral("Event Labels"), p);
    auto* eventForm = new QFormLayout(events);
    edEventLabelFontSize = Edit(events, "edEventLabelFontSize", QStringLiteral("24"));
    cbEventLabelColor = colorBox(events, "cbEventLabelColor", clRed);
    eventForm->addRow(QStringLiteral("Font Size"), edEventLabelFontSize);
    eventForm->addRow(QStringLiteral("Text Color"), cbEventLabelColor);
    column->addWidget(events);
    column->addStretch();

    connect(cbGridVisible, &QCheckBox::toggled, this, GuardedSlot([this] { cbGridVisibleClick(); }));
    connect(cbAutoGrid, &QCheckBox::toggled, this, GuardedSlot([this] { cbAutoGridClick(); }));
    connect(cbShowDepthLabels, &QCheckBox::toggled, this, GuardedSlot([this] { cbShowDepthLabelsClick(); }));
    // activated fires only on a user pick, so SetSelected from code does not run these handlers.
    connect(cbGridColor, &QComboBox::activated, this, GuardedSlot([this] { cbGridColorChange(); }));
    connect(cbEventLabelColor, &QComboBox::activated, this,
            GuardedSlot([this] { cbEventLabelColorChange(); }));
    // textChanged also fires when FormCreate sets the stored text, so the event font size is
    // applied then too.
    connect(edEventLabelFontSize, &QLineEdit::textChanged, this,
            GuardedSlot([this] { edEventLabelFontSizeChange(); }));
}

void TDeviceSettingsWindow::CreateMonitorTab() {
    auto* column = new QVBoxLayout(TabSheet1);
    const auto memo = [this](const char* name, const char* firstLine) {
        auto* m = new QPlainTextEdit(QString::fromLatin1(firstLine), TabSheet1);
        m->setObjectName(QString::fromLatin1(name));
        QFont font(QStringLiteral("Arial Narrow"));
        font.setBold(true);
        m->setFont(font);
        m->setStyleSheet(QStringLiteral("QPlainTextEdit { color: lime; background: black; }"));
        // Mouse presses on a QPlainTextEdit reach its viewport, not the edit itself, so the filter
        // is installed on the viewport.
        m->viewport()->installEventFilter(this);
        return m;
    };
    MemoGPS = memo("MemoGPS", "NMEA POSITION DATA");
    MemoSensor = memo("MemoSensor", "NMEA SENSOR DATA");
    MemoSensor->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(MemoGPS);
    column->addWidget(MemoSensor);
    connect(MemoGPS, &QPlainTextEdit::textChanged, this, GuardedSlot([this] { MemoGPSChange(); }));
    connect(MemoSensor, &QPlainTextEdit::textChanged, this, GuardedSlot([this] { MemoSensorChange(); }));
}

// ---------------------------------------------------------------------------------------------------
// Restore, show, save and lock

void TDeviceSettingsWindow::FormCreate() {
    // A reference, so the default font name below is written straight into the shared display
    // values.
    TDisplayValues& display = windows_.Display;
    // 1.
    if (display.DepthLabelFontName.isEmpty()) display.DepthLabelFontName = QStringLiteral("Arial");
    // The port tabs, the sensor switch, the telegram type and format, the gyro switch.
    const TIniFile ini(windows_.IniFileName());
    // ReadPortTab gives empty texts for missing keys; SetListText then leaves those lists with
    // empty edits and no chosen item.
    SetPortTabTexts(false, ReadPortTab(ini, GpsPortSection(), kGpsPortKeyWidth));
    SetPortTabTexts(true, ReadPortTab(ini, SensorPortSection(), kSensorPortKeyWidth));
    // A missing key leaves the sensor and gyro switched on.
    SensorEnabled->setChecked(ini.ReadBool(SensorPortSection(), kSensorEnabledKey, true));
    SetListText(cSBESMessage, ini.ReadString(SensorPortSection(), QStringLiteral("cSBESMessage"),
                                             QStringLiteral("Varnel HXV")));
    eSBESFormat->setText(
        ini.ReadString(SensorPortSection(), QStringLiteral("eSBESFormat"), QStringLiteral("%*8s,%lf")));
    GyroEnabled->setChecked(ini.ReadBool(GyroSection(), kGyroEnabledKey, true));
    // The geodetic edits and boxes; a box's click handler runs when its state changes.
    const QString geodetic = GeodeticSection();
    const QList<QLineEdit*> texts{edSMA, edIF,  edRX, edRY, edRZ, edSX, edSY,
                                  edSZ,  edPPM, edCM, edRL, edSF, edFE, edFN};
    const QStringList textKeys = GeodeticTextKeys();
    // textKeys and texts are matched by index, so GeodeticTextKeys must list its keys in the order
    // of this list. A missing key keeps the edit's current text.
    for (int i = 0; i < texts.size(); ++i)
        texts[i]->setText(ini.ReadString(geodetic, textKeys[i], texts[i]->text()));
    // setChecked runs the box's handler when the state changes. If the file holds true for both
    // "Use Projection" and "cbUseLCCProjection", TM stays checked, then checking LCC unchecks TM,
    // so the later key wins.
    cbUseTMProjection->setChecked(
        ini.ReadBool(geodetic, QStringLiteral("Use Projection"), cbUseTMProjection->isChecked()));
    cbUseDTP->setChecked(ini.ReadBool(geodetic, QStringLiteral("Use DTP"), cbUseDTP->isChecked()));
    edNameOfDatum->setText(ini.ReadString(geodetic, QStringLiteral("Name of Datum"), QString()));
    const QList<QLineEdit*> lambert{eLCCSP1, eLCCSP2, eLCCSF, eLCCCP, eLCCM, eLCCFE, eLCCFN};
    const QStringList lambertKeys = LambertTextKeys();
    for (int i = 0; i < lambert.size(); ++i)
        lambert[i]->setText(ini.ReadString(geodetic, lambertKeys[i], lambert[i]->text()));
    cbUseLCCProjection->setChecked(
        ini.ReadBool(geodetic, QStringLiteral("cbUseLCCProjection"), cbUseLCCProjection->isChecked()));
    cLambert1->setChecked(ini.ReadBool(geodetic, QStringLiteral("cLambert1"), cLambert1->isChecked()));
    // The lock box, restored without saving.
    {
        // Blocking stops LockStateCheck1Click, which would otherwise save every tab while the
        // window is still being restored.
        const QSignalBlocker blocker(LockStateCheck1);
        LockStateCheck1->setChecked(ini.ReadBool(LockSection(), LockKey(), false));
    }
    if (LockStateCheck1->isChecked()) SetSettingsTabsEnabled(false);
    // The hand-written lock text.
    const QString locked = ini.ReadString(LockSection(), SettingsLockedKey(), QString());
    // The text key is compared exactly: "true" locks and "false" unlocks, overriding the lock box.
    // Any other text, including a missing key, keeps what the lock box set.
    if (locked == QLatin1String("true"))
        SetSettingsTabsEnabled(false);
    else if (locked == QLatin1String("false"))
        SetSettingsTabsEnabled(true);
    // The display tab: texts and colours first, then the boxes (whose handlers read them).
    const TDisplaySettings s = ReadDisplaySettings(ini);
    edGridSpacingX->setText(s.GridSpacingX);
    edGridSpacingY->setText(s.GridSpacingY);
    cbGridColor->SetSelected(s.GridColor);
    edDepthLabelSpacing->setText(s.LabelSpacing);
    edDepthLabelFontName->setText(s.FontName);
    edDepthLabelFontSize->setText(s.FontSize);
    cbTextColor->SetSelected(s.TextColor);
    edEventLabelFontSize->setText(s.EventFontSize);
    cbEventLabelColor->SetSelected(s.EventTextColor);
    // The boxes come last because cbAutoGridClick reads the spacing edits and cbGridVisibleClick
    // reads the grid colour, which must already hold the stored values.
    cbGridVisible->setChecked(s.GridVisible);
    cbAutoGrid->setChecked(s.AutoGrid);
    cbShowDepthLabels->setChecked(s.ShowDepthLabels);
    // 8-9.
    SetDisplayValuesFromControls();
    // false: the canvas gets the values but is not repainted yet.
    WriteCanvasGrid(false);
}

void TDeviceSettingsWindow::FormShow() {
    const TIniFile ini(windows_.IniFileName());
    // Reads the hand-written lock key as a boolean, with the box's current state as the default
    // when the key is missing.
    const bool locked = ini.ReadBool(LockSection(), SettingsLockedKey(), LockStateCheck1->isChecked());
    LockStateCheck1->setChecked(locked); // a change saves or unlocks as a click does
    // Only the display tab follows the lock here; the other tabs keep the state set by the lock
    // box's handler or by FormCreate.
    tGlobalSetting->setEnabled(!locked);
    WriteCanvasGrid(false);
}

void TDeviceSettingsWindow::LockStateCheck1Click() {
    TIniFile ini(windows_.IniFileName());
    // The lock state is written first and on its own, so an unlock is saved without rewriting the
    // other settings.
    bool written = ini.WriteBool(LockSection(), LockKey(), LockStateCheck1->isChecked());
    if (!LockStateCheck1->isChecked()) {
        SetSettingsTabsEnabled(true);
        if (!written)
            windows_.Dialogs().MessageDlg(
                this, QStringLiteral("The settings could not be saved: ") + ini.FileName(),
                TMsgDlgType::mtWarning, mbOK);
        // Unlocking ends here: the tabs are enabled again and nothing else is saved.
        return;
    }
    // 2.1 Ports, telegram type and switches.
    const QString sensor = SensorPortSection();
    // Each write comes before &&, so every key is attempted even after an earlier failure; written
    // ends up false if any write failed.
    written = WritePortTab(ini, GpsPortSection(), PortTabTexts(false), kGpsPortKeyWidth) && written;
    written = WritePortTab(ini, sensor, PortTabTexts(true), kSensorPortKeyWidth) && written;
    written = ini.WriteBool(sensor, kSensorEnabledKey, SensorEnabled->isChecked()) && written;
    written = ini.WriteString(sensor, QStringLiteral("cSBESMessage"), cSBESMessage->currentText()) && written;
    written = ini.WriteString(sensor, QStringLiteral("eSBESFormat"), eSBESFormat->text()) && written;
    written = ini.WriteBool(GyroSection(), kGyroEnabledKey, GyroEnabled->isChecked()) && written;
    // 2.2 Geodetic keys in the table's order.
    const QString geodetic = GeodeticSection();
    const QList<QLineEdit*> texts{edSMA, edIF,  edRX, edRY, edRZ, edSX, edSY,
                                  edSZ,  edPPM, edCM, edRL, edSF, edFE, edFN};
    const QStringList textKeys = GeodeticTextKeys();
    // Uses the same key order as FormCreate's read, so a saved file restores into the same edits.
    for (int i = 0; i < texts.size(); ++i)
        written = ini.WriteString(geodetic, textKeys[i], texts[i]->text()) && written;
    written =
        ini.WriteBool(geodetic, QStringLiteral("Use Projection"), cbUseTMProjection->isChecked()) && written;
    written = ini.WriteBool(geodetic, QStringLiteral("Use DTP"), cbUseDTP->isChecked()) && written;
    written = ini.WriteString(geodetic, QStringLiteral("Name of Datum"), edNameOfDatum->text()) && written;
    const QList<QLineEdit*> lambert{eLCCSP1, eLCCSP2, eLCCSF, eLCCCP, eLCCM, eLCCFE, eLCCFN};
    const QStringList lambertKeys = LambertTextKeys();
    for (int i = 0; i < lambert.size(); ++i)
        written = ini.WriteString(geodetic, lambertKeys[i], lambert[i]->text()) && written;
    written =
        ini.WriteBool(geodetic, QStringLiteral("cbUseLCCProjection"), cbUseLCCProjection->isChecked()) &&
        written;
    written = ini.WriteBool(geodetic, QStringLiteral("cLambert1"), cLambert1->isChecked()) && written;
    // 2.3 The summary in the day's event log.
    TSettingsSummary summary;
    summary.GpsPort = Port->currentText();
    summary.GpsBaud = BaudRate->currentText();
    summary.SensorPort = SPort->currentText();
    summary.SensorBaud = SBaudRate->currentText();
    summary.SensorEnabled = SensorEnabled->isChecked();
    summary.DatumName = edNameOfDatum->text();
    summary.UseDTP = cbUseDTP->isChecked();
    summary.CentralMeridian = edCM->text();
    summary.ReferenceLatitude = edRL->text();
    summary.ScaleFactor = edSF->text();
    summary.FalseEasting = edFE->text();
    summary.FalseNorthing = edFN->text();
    summary.UseLCC = cbUseLCCProjection->isChecked();
    summary.LCCSP1 = eLCCSP1->text();
    summary.LCCSP2 = eLCCSP2->text();
    // Each summary line is logged as its own event, in the order SettingsSummaryLines gives.
    for (const QString& line : SettingsSummaryLines(summary))
        windows_.LogAutoEvent(line);
    // 2.4-2.6 Display keys, values and the canvas.
    written = WriteDisplaySettings(ini, DisplaySettings()) && written;
    SetDisplayValuesFromControls();
    // true: after the display values are refreshed, the canvas takes the grid settings and is
    // repainted.
    WriteCanvasGrid(true);
    // 2.7
    SetSettingsTabsEnabled(false);
    if (!written)
        windows_.Dialogs().MessageDlg(this,
                                      QStringLiteral("The settings could not be saved: ") + ini.FileName(),
                                      TMsgDlgType::mtWarning, mbOK);
}

void TDeviceSettingsWindow::FormCloseQuery() {
    // Both monitors are emptied whenever the window closes.
    MemoGPS->clear();
    MemoSensor->clear();
}

void TDeviceSettingsWindow::WriteGeodesyLog() {
    const QDateTime now = windows_.Now();
    // The log's path comes from the log folder and the date of the same instant that is passed as
    // the time.
    varnel::WriteGeodesyLog(GeodesyLogPath(windows_.Paths().LogFolder, now.date()),
                            TIniFile(windows_.IniFileName()), now);
}

void TDeviceSettingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as a restore after minimising, skip FormShow; only
    // shows started by the program run it.
    if (event->spontaneous()) return;
    Guarded([this] { FormShow(); });
}

void TDeviceSettingsWindow::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormCloseQuery(); });
    // The close is always accepted; clearing the monitors cannot stop it.
    event->accept();
}

bool TDeviceSettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MemoGPS->viewport() || watched == MemoSensor->viewport()) {
        // Both memos use the GPS handlers, so pressing in either one pauses monitor updates until
        // the button is released.
        if (event->type() == QEvent::MouseButtonPress) MemoGPSMouseDown();
        if (event->type() == QEvent::MouseButtonRelease) MemoGPSMouseUp();
    }
    // The event is passed on and not consumed, so clicking and selecting text in the memos still
    // work.
    return QDialog::eventFilter(watched, event);
}

void TDeviceSettingsWindow::SetSettingsTabsEnabled(bool enabled) {
    // The I/O port monitor tab is not in this list, so it stays usable while the settings are
    // locked.
    for (QWidget* page : {GPSTabSheet, SensorTabSheet, ParametersTabSheet, tGlobalSetting})
        page->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------------
// Port tabs

TPortTabTexts TDeviceSettingsWindow::PortTabTexts(bool sensor) const {
    // The texts as shown in each list's edit, typed values included, which is what the settings
    // file stores.
    TPortTabTexts t;
    t.Port = (sensor ? SPort : Port)->currentText();
    t.BaudRate = (sensor ? SBaudRate : BaudRate)->currentText();
    t.DataWidth = (sensor ? SDataWidth : DataWidth)->currentText();
    t.StopBits = (sensor ? SStopBits : StopBits)->currentText();
    t.Parity = (sensor ? SParity : Parity)->currentText();
    t.Priority = (sensor ? SPriority : Priority)->currentText();
    t.Delay = (sensor ? SDelay : Delay)->currentText();
    t.NMEALog = (sensor ? SNMEALog : NMEALog)->currentText();
    t.LogTime = (sensor ? SLogTime : LogTime)->currentText();
    t.EnableDTR = (sensor ? SEnableDTR : EnableDTR)->currentText();
    t.EnableRTS = (sensor ? SEnableRTS : EnableRTS)->currentText();
    return t;
}

void TDeviceSettingsWindow::SetPortTabTexts(bool sensor, const TPortTabTexts& t) {
    SetListText(sensor ? SPort : Port, t.Port);
    SetListText(sensor ? SBaudRate : BaudRate, t.BaudRate);
    SetListText(sensor ? SDataWidth : DataWidth, t.DataWidth);
    SetListText(sensor ? SStopBits : StopBits, t.StopBits);
    SetListText(sensor ? SParity : Parity, t.Parity);
    SetListText(sensor ? SPriority : Priority, t.Priority);
    SetListText(sensor ? SDelay : Delay, t.Delay);
    SetListText(sensor ? SNMEALog : NMEALog, t.NMEALog);
    SetListText(sensor ? SLogTime : LogTime, t.LogTime);
    SetListText(sensor ? SEnableDTR : EnableDTR, t.EnableDTR);
    SetListText(sensor ? SEnableRTS : EnableRTS, t.EnableRTS);
}

// Unlike PortTabTexts, data width, stop bits and priority are item positions (-1 when the edit
// matches no item). DTR and RTS are the chosen item's text, so a typed non-item text becomes empty
// and, in ApplyPortTab, off.
TPortTabValues TDeviceSettingsWindow::PortTabValues(bool sensor) const {
    TPortTabValues v;
    v.Port = (sensor ? SPort : Port)->currentText();
    v.BaudRate = (sensor ? SBaudRate : BaudRate)->currentText();
    v.DataWidth = ChosenPosition(sensor ? SDataWidth : DataWidth);
    v.StopBits = ChosenPosition(sensor ? SStopBits : StopBits);
    v.Priority = ChosenPosition(sensor ? SPriority : Priority);
    v.Delay = (sensor ? SDelay : Delay)->currentText();
    v.NMEALog = (sensor ? SNMEALog : NMEALog)->currentText();
    v.LogTime = (sensor ? SLogTime : LogTime)->currentText();
    v.EnableDTR = ChosenItemText(sensor ? SEnableDTR : EnableDTR);
    v.EnableRTS = ChosenItemText(sensor ? SEnableRTS : EnableRTS);
    return v;
}

void TDeviceSettingsWindow::GPSSetClick() {
    // The session applies the port settings it holds, which WriteSettings keeps current; this
    // window does not open the port itself.
    windows_.Session().ApplyGpsPortSettings();
}

void TDeviceSettingsWindow::SensorSetClick() {
    windows_.Session().ApplySensorPortSettings();
}

void TDeviceSettingsWindow::cSBESMessageChange() {
    const TSBESTelegramType* type = FindSBESTelegramType(cSBESMessage->currentText());
    // A type not found in the telegram table changes nothing.
    if (!type) return;
    // A table entry without a format keeps the format text the user typed.
    if (type->Format) eSBESFormat->setText(QString::fromLatin1(type->Format));
    TRealtimeWindow* panel = windows_.fRealtime.get();
    // The realtime window may not exist; the format is still set without it.
    if (!panel) return;
    // Only Shown and Hidden act on the panel; any other LowFrequency value leaves it as it is.
    if (type->LowFrequency == TLowFrequencyFrame::Shown) panel->ShowLowFrequencyDepth();
    if (type->LowFrequency == TLowFrequencyFrame::Hidden) panel->HideLowFrequencyDepth();
}

// ---------------------------------------------------------------------------------------------------
// Monitor memos

void TDeviceSettingsWindow::ClearMemoAbove100(QPlainTextEdit* memo) {
    // The memo is emptied completely, not trimmed: the line that makes 101 blocks clears
    // everything. clear() emits textChanged again, but the single remaining block stops the
    // repeat.
    if (memo->document()->blockCount() > 100) memo->clear();
}

void TDeviceSettingsWindow::MemoGPSChange() {
    ClearMemoAbove100(MemoGPS);
}
void TDeviceSettingsWindow::MemoSensorChange() {
    ClearMemoAbove100(MemoSensor);
}

void TDeviceSettingsWindow::MemoGPSMouseDown() {
    // Pauses updates while a mouse button is held on a monitor, so its text stays still for
    // reading or selecting.
    windows_.SetMonitorUpdates(false);
}

void TDeviceSettingsWindow::MemoGPSMouseUp() {
    windows_.SetMonitorUpdates(true);
}

// ---------------------------------------------------------------------------------------------------
// Geodetic boxes

void TDeviceSettingsWindow::cbUseTMProjectionClick() {
    // The two projection boxes are kept opposite. Each setChecked runs the other handler, which
    // stops because setting a box to the state it already has emits no toggle.
    cbUseLCCProjection->setChecked(!cbUseTMProjection->isChecked());
}
void TDeviceSettingsWindow::cbUseLCCProjectionClick() {
    cbUseTMProjection->setChecked(!cbUseLCCProjection->isChecked());
}

void TDeviceSettingsWindow::cLambert1Click() {
    // With one standard parallel, the two parallel edits are disabled. Their texts are still saved
    // and still passed in GridTexts.
    eLCCSP1->setEnabled(!cLambert1->isChecked());
    eLCCSP2->setEnabled(!cLambert1->isChecked());
}

// ---------------------------------------------------------------------------------------------------
// Display tab

QString TDeviceSettingsWindow::TelegramType() const {
    return cSBESMessage->currentText();
}

QString TDeviceSettingsWindow::TelegramFormat() const {
    return eSBESFormat->text();
}

bool TDeviceSettingsWindow::SensorOn() const {
    return SensorEnabled->isChecked();
}

bool TDeviceSettingsWindow::GyroOn() const {
    return GyroEnabled->isChecked();
}

TProjectionKind TDeviceSettingsWindow::Projection() const {
    // When LCC is not checked the result is Transverse Mercator, whatever cLambert1 holds.
    if (!cbUseLCCProjection->isChecked()) return TProjectionKind::TransverseMercator;
    return cLambert1->isChecked() ? TProjectionKind::LambertOneParallel
                                  : TProjectionKind::LambertTwoParallels;
}

TGridTexts TDeviceSettingsWindow::GridTexts() const {
    TGridTexts t;
    t.SemiMajorAxis = edSMA->text();
    t.Flattening = edIF->text();
    t.Ppm = edPPM->text();
    t.RotX = edRX->text();
    t.RotY = edRY->text();
    t.RotZ = edRZ->text();
    t.ShiftX = edSX->text();
    t.ShiftY = edSY->text();
    t.ShiftZ = edSZ->text();
    t.CentralMeridian = edCM->text();
    t.ReferenceLatitude = edRL->text();
    t.ScaleFactor = edSF->text();
    t.FalseEasting = edFE->text();
    t.FalseNorthing = edFN->text();
    t.LccParallel1 = eLCCSP1->text();
    t.LccParallel2 = eLCCSP2->text();
    t.LccScaleFactor = eLCCSF->text();
    t.LccOriginLatitude = eLCCCP->text();
    t.LccCentralMeridian = eLCCM->text();
    t.LccFalseEasting = eLCCFE->text();
    t.LccFalseNorthing = eLCCFN->text();
    return t;
}

void TDeviceSettingsWindow::ShowGnssMonitorColor(const QColor& color) {
    // Colours both the background and the base of the GNSS monitor.
    PaintBackgroundAndBase(MemoGPS, color);
}

void TDeviceSettingsWindow::MonitorGnssLine(const QString& line) {
    MemoGPS->appendPlainText(line);
}

void TDeviceSettingsWindow::MonitorSensorLine(const QString& line) {
    MemoSensor->appendPlainText(line);
}

TDisplaySettings TDeviceSettingsWindow::DisplaySettings() const {
    TDisplaySettings s;
    s.GridVisible = cbGridVisible->isChecked();
    s.AutoGrid = cbAutoGrid->isChecked();
    s.GridSpacingX = edGridSpacingX->text();
    s.GridSpacingY = edGridSpacingY->text();
    s.GridColor = cbGridColor->Selected();
    s.ShowDepthLabels = cbShowDepthLabels->isChecked();
    s.LabelSpacing = edDepthLabelSpacing->text();
    s.FontName = edDepthLabelFontName->text();
    s.FontSize = edDepthLabelFontSize->text();
    s.TextColor = cbTextColor->Selected();
    s.EventFontSize = edEventLabelFontSize->text();
    s.EventTextColor = cbEventLabelColor->Selected();
    return s;
}

void TDeviceSettingsWindow::SetDisplayValuesFromControls() {
    // The display values are rebuilt from all controls at once. The spacing edits are enabled only
    // when automatic grid scaling is off.
    windows_.Display = DisplayValuesFrom(DisplaySettings());
    edGridSpacingX->setEnabled(!cbAutoGrid->isChecked());
    edGridSpacingY->setEnabled(!cbAutoGrid->isChecked());
}

void TDeviceSettingsWindow::WriteCanvasGrid(bool repaint) {
    TVarnelCanvas* canvas = windows_.Canvas();
    if (!canvas) return;
    const TDisplayValues& d = windows_.Display;
    canvas->GridVisible = d.ShowGrid;
    // A spacing of 0 is what the canvas receives when automatic scaling is on; otherwise it gets
    // the stored steps.
    canvas->GridSpacingX = d.AutoScaleGrid ? 0.0 : d.GridStepX;
    canvas->GridSpacingY = d.AutoScaleGrid ? 0.0 : d.GridStepY;
    canvas->GridColor = d.GridLineColor;
    // When repaint is false the canvas keeps its new values until its next update.
    if (repaint) RepaintCanvas();
}

// Does nothing when there is no canvas, so the display handlers can call it at any time.
void TDeviceSettingsWindow::RepaintCanvas() {
    TVarnelCanvas* canvas = windows_.Canvas();
    if (!canvas) return;
    canvas->Update();
}

void TDeviceSettingsWindow::cbGridVisibleClick() {
    TVarnelCanvas* canvas = windows_.Canvas();
    if (canvas) {
        canvas->GridVisible = cbGridVisible->isChecked();
        // The colour is copied too, so showing the grid also uses the colour currently chosen in
        // the list.
        canvas->GridColor = cbGridColor->Selected();
    }
    windows_.Display.ShowGrid = cbGridVisible->isChecked();
    RepaintCanvas();
}

void TDeviceSettingsWindow::cbGridColorChange() {
    TVarnelCanvas* canvas = windows_.Canvas();
    if (canvas) canvas->GridColor = cbGridColor->Selected();
    windows_.Display.GridLineColor = cbGridColor->Selected();
    RepaintCanvas();
}

void TDeviceSettingsWindow::cbAutoGridClick() {
    TDisplayValues& d = windows_.Display;
    d.AutoScaleGrid = cbAutoGrid->isChecked();
    edGridSpacingX->setEnabled(!d.AutoScaleGrid);
    edGridSpacingY->setEnabled(!d.AutoScaleGrid);
    TVarnelCanvas* canvas = windows_.Canvas();
    if (canvas) {
        // Spacing texts are parsed on each toggle, and a text that does not convert gives 100;
        // "abc" becomes 100.0 and "250" becomes 250.0.
        canvas->GridSpacingX =
            d.AutoScaleGrid ? 0.0 : double(StrToFloatDef(edGridSpacingX->text().toStdString(), 100));
        canvas->GridSpacingY =
            d.AutoScaleGrid ? 0.0 : double(StrToFloatDef(edGridSpacingY->text().toStdString(), 100));
    }
    RepaintCanvas();
}

void TDeviceSettingsWindow::cbShowDepthLabelsClick() {
    // Only the display value changes; the canvas is not repainted here.
    windows_.Display.DepthLabelsVisible = cbShowDepthLabels->isChecked();
}

void TDeviceSettingsWindow::edEventLabelFontSizeChange() {
    // A text that does not convert gives 24. An empty edit while typing gives 24 until a number is
    // entered.
    windows_.Display.EventLabelFontSize = StrToIntDef(edEventLabelFontSize->text().toStdString(), 24);
    RepaintCanvas();
}

void TDeviceSettingsWindow::cbEventLabelColorChange() {
    windows_.Display.EventLabelColor = cbEventLabelColor->Selected();
    RepaintCanvas();
}

} // namespace varnel
