// Serial ports on Linux: device names from user and INI texts, the list of ports for choosers, and
// opening a QSerialPort with the settings the programs keep.
#pragma once

#include "platform/ConvertError.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>

namespace varnel {

// The device path for a port name typed by the user or read from an INI file, blanks around it
// ignored: "COMn" (any case, n >= 1) means "/dev/ttyS(n-1)", a text holding '/' is a path and stays
// as it is, any other name is taken under "/dev/" ("ttyUSB0" -> "/dev/ttyUSB0"). An empty text stays
// empty; "COM0" and "COM" followed by something that is not a number are names under "/dev/".
QString SerialDevicePath(const QString& name);

// The device paths of the serial ports that QSerialPortInfo finds, sorted. Pseudo-terminals and
// links are not listed; a chooser takes any typed path besides these.
QStringList AvailableSerialPorts();

// The items of the programs' serial setting lists, in list order (Parity and Priority alphabetical;
// the port list offers the devices found at run time).
QStringList BaudRateItems();
QStringList DataWidthItems();
QStringList StopBitsItems();
QStringList ParityItems();
QStringList PriorityItems();
QStringList DelayItems();
QStringList BooleanItems(); // "True", "False"

// A port setting whose list holds no text (a first start leaves the lists empty); the message names
// the setting and what to choose, e.g. "Baud Rate is empty: choose a rate".
class EEmptySetting : public EConvertError {
  public:
    using EConvertError::EConvertError;
};

// The setting list's text; throws EEmptySetting "<setting> is empty: choose <choice>" when it holds
// nothing but blanks.
const QString& RequiredSetting(const QString& text, const char* setting, const char* choice);

// Settings for OpenSerialPort. parity nullopt keeps the parity the device has before the open.
struct TSerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    std::optional<QSerialPort::Parity> parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    bool dtr = false; // DTR line on while open
    bool rts = false; // RTS line on while open (ignored with hardware flow control)
};

// Opens `port` on the device `path` for reading and writing, exclusively, in raw mode (no line
// editing, echo or character translation) with the given settings; there is no flow control unless
// the settings ask for it, whatever an earlier user of the device left. Bytes already waiting in either
// direction are discarded. Returns the empty text on success, otherwise a readable error text and
// the port is closed: a rate of 0 or below, 1.5 stop bits (not available on Linux) and a device that
// cannot be opened or configured fail. A device without DTR/RTS lines (a pseudo-terminal) still
// opens: a failure to set those lines is ignored.
QString OpenSerialPort(QSerialPort& port, const QString& path, const TSerialSettings& settings);

// Why the open serial device behind the descriptor `fd` no longer works, in the system's words: a
// write of no bytes fails on a terminal that hung up (the device removed, the other end of a pty
// closed) or is in error ("Input/output error"). Empty while the device still takes writes, so a
// passing error of the port is told from a lost device.
QString SerialDeviceFailure(int fd);

} // namespace varnel
