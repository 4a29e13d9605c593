// TDeviceSettingsWindow: the device, geodetic and display settings window ("Settings"). Its port tabs are
// copied into the main window's serial components by the apply buttons; its telegram list sets the depth scan
// format; its geodetic edits are read by the map timer; its display tab owns the display values
// (TSondaraWindows::Display) and the canvas grid fields. "SAVE && LOCK SETTINGS" stores everything
// in the settings file and locks the four settings tabs; the window restores them at creation.
#pragma once

#include "positioning/SondaraGrid.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace varnel {

class TColorBox;

class TSondaraWindows;
struct TPortTabValues;
struct TPortTabTexts;
struct TDisplaySettings;
struct TGridTexts;

class TDeviceSettingsWindow : public QDialog {
  public:
    explicit TDeviceSettingsWindow(TSondaraWindows& windows);
    ~TDeviceSettingsWindow() override;

    QTabWidget* PageControl1;
    QWidget* GPSTabSheet;        // "GPS Settings"
    QWidget* SensorTabSheet;     // "Sensor (SBES) Settings"
    QWidget* ParametersTabSheet; // "Godetic Parameters"
    QWidget* tGlobalSetting;     // "Global Setting", shown first
    QWidget* TabSheet1;          // "I/O Port Monitor"
    QCheckBox* LockStateCheck1;  // "SAVE && LOCK SETTINGS"
    QPushButton* BitBtn2;        // closes the window

    // GNSS port tab (editable lists).
    QComboBox *Port, *BaudRate, *DataWidth, *StopBits, *Parity, *Priority, *Delay, *NMEALog, *LogTime,
        *EnableDTR, *EnableRTS;
    QCheckBox* GyroEnabled; // "Enable Gyro"
    QPushButton* GPSSet;    // "GPS Set"
    // Echo-sounder port tab.
    QComboBox *SPort, *SBaudRate, *SDataWidth, *SStopBits, *SParity, *SPriority, *SDelay, *SNMEALog,
        *SLogTime, *SEnableDTR, *SEnableRTS;
    QCheckBox* SensorEnabled; // "Sensor Enabled"
    QPushButton* SensorSet;   // "SBES Set"
    QComboBox* cSBESMessage;  // depth telegram type
    QLineEdit* eSBESFormat;   // its scan format
    // Monitor tab.
    QPlainTextEdit* MemoGPS;    // "NMEA POSITION DATA"
    QPlainTextEdit* MemoSensor; // "NMEA SENSOR DATA"

    // Geodetic tab: decimal texts as typed (edIF holds the flattening the map timer uses).
    QLineEdit *edSMA, *edIF, *edRX, *edRY, *edRZ, *edSX, *edSY, *edSZ, *edPPM;
    QCheckBox* cbUseDTP;
    QLineEdit *edNameOfDatum, *edCM, *edRL, *edSF, *edFE, *edFN;
    QCheckBox* cbUseTMProjection;
    QLineEdit *eLCCSP1, *eLCCSP2, *eLCCSF, *eLCCCP, *eLCCM, *eLCCFE, *eLCCFN;
    QCheckBox *cbUseLCCProjection, *cLambert1;

    // Display tab.
    QCheckBox *cbGridVisible, *cbAutoGrid;
    QLineEdit *edGridSpacingX, *edGridSpacingY;
    TColorBox* cbGridColor;
    QCheckBox* cbShowDepthLabels;
    QLineEdit *edDepthLabelSpacing, *edDepthLabelFontName, *edDepthLabelFontSize;
    TColorBox* cbTextColor;
    QLineEdit* edEventLabelFontSize;
    TColorBox* cbEventLabelColor;

    // ---- Handlers ---------------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void GPSSetClick();
    void SensorSetClick();
    // Bound to the user's choice only: restoring the list runs it not.
    void cSBESMessageChange();
    void MemoGPSChange();
    void MemoSensorChange();
    void MemoGPSMouseDown();
    void MemoGPSMouseUp();
    void LockStateCheck1Click();
    void cbUseTMProjectionClick();
    void cbUseLCCProjectionClick();
    void cLambert1Click();
    void cbGridVisibleClick();
    void cbGridColorChange();
    void cbAutoGridClick();
    void cbShowDepthLabelsClick();
    void edEventLabelFontSizeChange();
    void cbEventLabelColorChange();
    // Appends the stored geodetic settings to the day's geodesy header; throws std::runtime_error when
    // the file cannot be written.
    void WriteGeodesyLog();

    // The texts of a port tab (sensor: the echo sounder's) and the apply's view of it.
    TPortTabTexts PortTabTexts(bool sensor) const;
    TPortTabValues PortTabValues(bool sensor) const;
    TDisplaySettings DisplaySettings() const;

    // The settings the live survey reads (it takes them through its settings at every change).
    QString TelegramType() const;   // cSBESMessage
    QString TelegramFormat() const; // eSBESFormat
    bool SensorOn() const;          // SensorEnabled
    bool GyroOn() const;            // GyroEnabled: the heading comes from the gyro sentence
    // cbUseLCCProjection (else Transverse Mercator), with cLambert1 one parallel, else two.
    TProjectionKind Projection() const;
    // The geodetic tab's datum and projection texts as typed (the vessel shape's are left empty).
    TGridTexts GridTexts() const;
    // A received line into the monitor tab's memo.
    void MonitorGnssLine(const QString& line);
    void MonitorSensorLine(const QString& line);
    // The GNSS monitor memo's colour.
    void ShowGnssMonitorColor(const QColor& color);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The live survey's device settings from the controls.
    void WriteSettings();
    void CreatePortTab(QWidget* page, bool sensor);
    void CreateParametersTab();
    void CreateGlobalSettingTab();
    void CreateMonitorTab();
    void SetPortTabTexts(bool sensor, const TPortTabTexts& texts);
    void SetSettingsTabsEnabled(bool enabled);
    // The display values from the display controls; the spacing edits follow "Auto Scale".
    void SetDisplayValuesFromControls();
    // The canvas's grid fields from the display values (spacings 0 while automatic).
    void WriteCanvasGrid(bool repaint);
    void RepaintCanvas();
    void ClearMemoAbove100(QPlainTextEdit* memo);

    TSondaraWindows& windows_;
};

} // namespace varnel
