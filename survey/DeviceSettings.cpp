/*
 * Turns a port tab's texts into serial receiver settings, and moves the tab's eleven keys to and
 * from the settings file. ApplyPortTab converts list positions and texts into the component's
 * fields. PortLogFileName builds a raw log's name, and EmptyPortSetting reports the first required
 * list left blank. WritePortTab and ReadPortTab both walk the kPortKeys table, so the two always
 * use the same key names and padding.
 */
#include "survey/DeviceSettings.h"

#include "platform/ConvertError.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SurveyFolders.h"
#include "positioning/VarnelSerialGPS.h"

namespace varnel {

void ApplyPortTab(const TPortTabValues& tab, TVarnelSerialGPS& port, const QString& logFileName) {
    try {
        port.PortPath = tab.Port.trimmed();
        port.PortNumber = TVarnelSerialGPS::PortNumberFromName(tab.Port);
        port.BaudRate = TVarnelSerialGPS::ValidBaudRate(StrToInt(tab.BaudRate));
        // List positions are stored one higher: position 0 gives 1, and no choice (-1) gives 0.
        // Stop bits and priority follow the same rule.
        port.DataBits = tab.DataWidth + 1;
        port.StopBits = tab.StopBits + 1;
        port.Parity = 0;
        port.Priority = static_cast<quint8>(tab.Priority + 1);
        port.PollInterval = StrToInt(tab.Delay);
        port.LogEnabled = StrToBool(tab.NMEALog);
        port.LogTimeStamp = StrToBool(tab.LogTime);
        // Only the exact text "True" turns DTR or RTS on. An empty or any other text turns the
        // line off.
        port.EnableDTR = tab.EnableDTR == QLatin1String("True");
        port.EnableRTS = tab.EnableRTS == QLatin1String("True");
        port.LogFileName = logFileName;
    } catch (const EConvertError&) {
        // The later settings keep their values; nothing is shown.
    }
}

QString PortLogFileName(const QString& logFolder, const QString& suffix, const QDate& date) {
    return logFolder + DateString(date) + suffix;
}

QString EmptyPortSetting(const TPortTabTexts& texts) {
    try {
        // Each call may throw EEmptySetting. The first one that throws skips the later checks, so
        // only its message is returned.
        RequiredSetting(texts.BaudRate, "Baud Rate", "a rate");
        RequiredSetting(texts.DataWidth, "Data Width", "a width");
        RequiredSetting(texts.StopBits, "Stop Bits", "a number");
    } catch (const EEmptySetting& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

QString PaddedKey(const QString& name, int width) {
    return name.leftJustified(width, QLatin1Char(' '));
}

namespace {

// Pairs a key name with a pointer to the TPortTabTexts member it holds, so one table serves both
// writing and reading.
struct TPortKey {
    const char* name;
    QString TPortTabTexts::*text;
};

// The table's order is the order in which the keys are written.
const TPortKey kPortKeys[] = {
    {"Port No", &TPortTabTexts::Port},         {"Baud Rate", &TPortTabTexts::BaudRate},
    {"Data Width", &TPortTabTexts::DataWidth}, {"Stop Bits", &TPortTabTexts::StopBits},
    {"Parity", &TPortTabTexts::Parity},        {"Priority", &TPortTabTexts::Priority},
    {"Delay", &TPortTabTexts::Delay},          {"NMEA LOG", &TPortTabTexts::NMEALog},
    {"Log Time", &TPortTabTexts::LogTime},     {"Enable DTR", &TPortTabTexts::EnableDTR},
    {"Enable RTS", &TPortTabTexts::EnableRTS},
};

QString PortKey(const TPortKey& key, int portKeyWidth) {
    const QString name = QString::fromLatin1(key.name);
    // Only "Port No" takes the caller's width; with 16 it gets nine trailing blanks. Every other
    // key is padded to 15, so "Baud Rate" gets six.
    return PaddedKey(name, key.text == &TPortTabTexts::Port ? portKeyWidth : 15);
}

} // namespace

bool WritePortTab(TIniFile& ini, const QString& section, const TPortTabTexts& texts, int portKeyWidth) {
    bool written = true;
    for (const TPortKey& key : kPortKeys)
        written = ini.WriteString(section, PortKey(key, portKeyWidth), texts.*key.text) && written;
    return written;
}

TPortTabTexts ReadPortTab(const TIniFile& ini, const QString& section, int portKeyWidth) {
    TPortTabTexts texts;
    for (const TPortKey& key : kPortKeys)
        texts.*key.text = ini.ReadString(section, PortKey(key, portKeyWidth), QString());
    return texts;
}

} // namespace varnel
