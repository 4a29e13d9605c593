// The settings window's port tabs without the window: the apply that copies a port tab into a serial
// receiver component, and the port tabs' keys in the settings file. The depth telegram types the
// window lists are the table of hydro/EchoTelegrams.h.
#pragma once

#include "hydro/EchoTelegrams.h"
#include "platform/SerialPorts.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace varnel {

class TIniFile;
class TVarnelSerialGPS;

// ---- Port tabs -----------------------------------------------------------------------------------

// A port tab as the apply reads it: texts, and the positions of the chosen items (-1 for none).
struct TPortTabValues {
    QString Port;
    QString BaudRate;
    int DataWidth = -1;
    int StopBits = -1;
    int Priority = -1;
    QString Delay;
    QString NMEALog;
    QString LogTime;
    QString EnableDTR; // the chosen item's text ("True" turns the line on), empty for none
    QString EnableRTS;
};

// Copies a port tab into the component, in this order: port (PortPath = the text, PortNumber from
// it), baud rate (ValidBaudRate), data bits, stop bits, parity 0, priority, poll interval, raw log,
// time stamps, DTR and RTS, and the raw log's file name. A text that does not convert (baud rate,
// delay, the two booleans) ends the apply there silently: the settings before it stay applied, the
// later ones keep their values. Opens nothing.
void ApplyPortTab(const TPortTabValues& tab, TVarnelSerialGPS& port, const QString& logFileName);

// A raw log's name: logFolder + the date ("YYYY-MM-DD", the clock's) + suffix (" JXQ_GNSS_V3.log" or
// " JXQ_SBES_V3.log").
QString PortLogFileName(const QString& logFolder, const QString& suffix, const QDate& date);
inline const QString kGnssLogSuffix = QStringLiteral(" JXQ_GNSS_V3.log");
inline const QString kSensorLogSuffix = QStringLiteral(" JXQ_SBES_V3.log");

// The texts a port tab keeps in the settings file.
struct TPortTabTexts {
    QString Port, BaudRate, DataWidth, StopBits, Parity, Priority, Delay, NMEALog, LogTime, EnableDTR,
        EnableRTS;
};

// Why a port tab cannot open its port: the first of the settings that reach the port (baud rate,
// data width, stop bits) whose list holds no text, in the serial lists' words ("Data Width is empty:
// choose a width"). Empty when each holds a text.
QString EmptyPortSetting(const TPortTabTexts& texts);

// The sections of the two port tabs and the gyro switch.
inline QString GpsPortSection() {
    return QStringLiteral("GPS1 COMUNICATION SETTINGS");
}
inline QString SensorPortSection() {
    return QStringLiteral("SENSOR COMUNICATION SETTINGS");
}
inline QString GyroSection() {
    return QStringLiteral("GYRO");
}

// A key name followed by blanks to `width` characters, as the settings file keeps it.
QString PaddedKey(const QString& name, int width);

// Writes a port tab's eleven keys, each padded to 15 characters except "Port No", padded to
// `portKeyWidth` (15 for the GNSS tab, 16 for the echo sounder's). False when the file cannot be
// written.
bool WritePortTab(TIniFile& ini, const QString& section, const TPortTabTexts& texts, int portKeyWidth);
// Reads them back (keys match without their blanks); a missing key gives the empty text.
TPortTabTexts ReadPortTab(const TIniFile& ini, const QString& section, int portKeyWidth);

} // namespace varnel
