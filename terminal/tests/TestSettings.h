// Settings and file readers shared by the terminal's tests.
#pragma once

#include "terminal/TerminalSettings.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace varnel::testing {

// Settings that open the device `port` (9600 8N1, 1 ms polls, DTR and RTS on) without a log;
// tests change what they are about.
inline TTerminalSettings OpenablePortSettings(const QString& port) {
    TTerminalSettings s;
    s.Port = port;
    s.BaudRate = "9600";
    s.DataWidth = "8";
    s.StopBits = "1";
    s.Parity = "None";
    s.Priority = "Normal";
    s.Delay = "1";
    s.NMEALog = "False";
    s.LogTime = "False";
    s.EnableDTR = "True";
    s.EnableRTS = "True";
    return s;
}

// The CR LF lines of a text file (empty lines left out); none when it cannot be read.
inline QStringList FileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace varnel::testing
