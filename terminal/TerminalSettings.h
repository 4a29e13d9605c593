// Tervalis's settings: the texts of the window's setting controls, their [TERMINAL] keys in the
// settings file, the items of the setting lists, and the connection of the port with them.
#pragma once

#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"

#include <QString>
#include <QStringList>

namespace varnel {

class TIniFile;
class TTerminalPort;

// The [TERMINAL] values, as the controls hold them (list and edit texts).
struct TTerminalSettings {
    // The port setting lists; empty when the settings file has no value.
    QString Port;
    QString BaudRate;
    QString DataWidth;
    QString StopBits;
    QString Parity;
    QString Priority;
    QString Delay;
    QString NMEALog;
    QString LogTime;
    QString EnableDTR;
    QString EnableRTS;
    // The edits.
    QString eCatchString = QStringLiteral("0");
    QString eSearcString = QStringLiteral("0");
    QString eFormatIdentifier = QStringLiteral("0");
    QString eAX = QStringLiteral("0");
    QString eB = QStringLiteral("0");
    QString eValue = QStringLiteral("0");
    bool ShowDateTime = true;
    QString eBroadcast = QStringLiteral("m");

    bool operator==(const TTerminalSettings&) const = default;
};

// Reads [TERMINAL]: the eleven port keys padded to 11 characters, the others as named; a missing
// key gives the default above.
TTerminalSettings ReadTerminalSettings(const TIniFile& ini);
// Writes every [TERMINAL] key in order, the port keys padded to 15 characters. False when the file
// could not be written.
bool WriteTerminalSettings(TIniFile& ini, const TTerminalSettings& settings);

// The item a list text chooses: its position in `items` compared without case, or -1.
int ChosenItem(const QStringList& items, const QString& text);

// Connects the port with the settings, in this order: the catch string as sentence prefix; the log
// file `terminalLogPath` when NMEALog is exactly "True"; then port, speed, data width, stop bits,
// parity, priority, delay, NMEA log, log time, DTR and RTS; then Open. Port, speed, delay and the
// two log flags come from the texts, the others from the chosen item, by the item's name: no
// parity chosen means none, no priority idle, and DTR and RTS are raised only for "True".
// Throws at the first setting that fails (EEmptySetting for an empty speed, data width, stop bits,
// delay, NMEA log or log time; EConvertError for a text that is no number or boolean, or no data
// width or stop bits item; ESerialError from the port); the later settings are not applied and the
// port is not opened.
void ConnectTerminalPort(TTerminalPort& port, const TTerminalSettings& settings,
                         const QString& terminalLogPath);

} // namespace varnel
