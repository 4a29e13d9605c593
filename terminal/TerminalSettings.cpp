/*
 * Maps the [TERMINAL] section of the settings file to TTerminalSettings texts and back, then
 * applies those texts to a TTerminalPort. Reading and writing walk the same two member-pointer
 * tables, so both keep one key order and pair each key with its field. ConnectTerminalPort turns
 * list texts into positions with ChosenItem and maps each position through a fixed table. It sets
 * the port one setting at a time and calls Open last, so the first failing setting throws before
 * the port opens, and the settings already applied stay on the port.
 */
#include "terminal/TerminalSettings.h"

#include "platform/AnsiText.h"
#include "platform/ConvertError.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SerialPorts.h"
#include "terminal/TerminalPort.h"

namespace varnel {

namespace {

const QString kSection = QStringLiteral("TERMINAL");

// The port keys: written padded to 15 characters, read padded to 11; the file matches them
// without the blanks.
struct TPortKey {
    QString TTerminalSettings::*field;
    const char* written;
    const char* read;
};

const TPortKey kPortKeys[] = {
    {&TTerminalSettings::Port, "Port No        ", "Port No    "},
    {&TTerminalSettings::BaudRate, "Baud Rate      ", "Baud Rate  "},
    {&TTerminalSettings::DataWidth, "Data Width     ", "Data Width "},
    {&TTerminalSettings::StopBits, "Stop Bits      ", "Stop Bits  "},
    {&TTerminalSettings::Parity, "Parity         ", "Parity     "},
    {&TTerminalSettings::Priority, "Priority       ", "Priority   "},
    {&TTerminalSettings::Delay, "Delay          ", "Delay      "},
    {&TTerminalSettings::NMEALog, "NMEA LOG       ", "NMEA LOG   "},
    {&TTerminalSettings::LogTime, "Log Time       ", "Log Time   "},
    {&TTerminalSettings::EnableDTR, "Enable DTR     ", "Enable DTR "},
    {&TTerminalSettings::EnableRTS, "Enable RTS     ", "Enable RTS "},
};

// The edits after the port keys, in file order (the date-time flag sits before eBroadcast).
struct TEditKey {
    QString TTerminalSettings::*field;
    const char* key;
};

const TEditKey kEditKeys[] = {
    {&TTerminalSettings::eCatchString, "eCatchString"},
    {&TTerminalSettings::eSearcString, "eSearcString"},
    {&TTerminalSettings::eFormatIdentifier, "eFormatIdentifier"},
    {&TTerminalSettings::eAX, "eAX"},
    {&TTerminalSettings::eB, "eB"},
    {&TTerminalSettings::eValue, "eValue"},
};

const QString kShowDateTimeKey = QStringLiteral("GV_SHOW_DATE_TIME");
const QString kBroadcastKey = QStringLiteral("eBroadcast");

// The item a list text chooses, or EConvertError naming the list.
int RequireItem(const QStringList& items, const QString& text, const char* what) {
    const int index = ChosenItem(items, text);
    if (index < 0) throw EConvertError("'" + text.toStdString() + "' is not a valid " + what);
    return index;
}

} // namespace

TTerminalSettings ReadTerminalSettings(const TIniFile& ini) {
    TTerminalSettings s;
    // The empty default leaves a missing port key as an empty text, which ConnectTerminalPort
    // rejects for the required settings.
    for (const TPortKey& k : kPortKeys)
        s.*k.field = ini.ReadString(kSection, QString::fromLatin1(k.read), QString());
    for (const TEditKey& k : kEditKeys)
        s.*k.field = ini.ReadString(kSection, QString::fromLatin1(k.key), s.*k.field);
    s.ShowDateTime = ini.ReadBool(kSection, kShowDateTimeKey, true);
    s.eBroadcast = ini.ReadString(kSection, kBroadcastKey, s.eBroadcast);
    return s;
}

bool WriteTerminalSettings(TIniFile& ini, const TTerminalSettings& s) {
    bool ok = true;
    // The &= still tries every later key after a failed write; the result is false if any write
    // failed.
    for (const TPortKey& k : kPortKeys)
        ok &= ini.WriteString(kSection, QString::fromLatin1(k.written), s.*k.field);
    for (const TEditKey& k : kEditKeys)
        ok &= ini.WriteString(kSection, QString::fromLatin1(k.key), s.*k.field);
    ok &= ini.WriteBool(kSection, kShowDateTimeKey, s.ShowDateTime);
    ok &= ini.WriteString(kSection, kBroadcastKey, s.eBroadcast);
    return ok;
}

int ChosenItem(const QStringList& items, const QString& text) {
    // The first match wins, so of two equal items the lower index is returned.
    for (int i = 0; i < items.size(); ++i)
        if (SameTextAscii(items[i], text)) return i;
    return -1;
}

void ConnectTerminalPort(TTerminalPort& port, const TTerminalSettings& s, const QString& terminalLogPath) {
    port.SetNMEAPrefix(StringToAnsiStd(s.eCatchString));
    // This is an exact, case-sensitive comparison, unlike the StrToBool used for the same text
    // below.
    if (s.NMEALog == u"True") port.SetLogFile(terminalLogPath);

    port.SetCommPort(port.StringToCommPort(s.Port));
    port.SetBaudRate(
        TTerminalPort::IntToBaudRate(StrToInt(RequiredSetting(s.BaudRate, "Baud Rate", "a rate"))));
    // Item positions count up from 5 data bits, so the third item (index 2) gives 7.
    port.SetDataWidth(5 + RequireItem(DataWidthItems(), RequiredSetting(s.DataWidth, "Data Width", "a width"),
                                      "data width"));
    // The item index is the enum value: 0 is one, 1 is one and a half, 2 is two stop bits.
    port.SetStopBits(static_cast<TTerminalPort::TStopBits>(
        RequireItem(StopBitsItems(), RequiredSetting(s.StopBits, "Stop Bits", "a number"), "stop bits")));

    // Entry i is the parity for ParityItems position i; for example, index 2 gives NoParity.
    static const QSerialPort::Parity kParities[] = {QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                    QSerialPort::NoParity, QSerialPort::OddParity,
                                                    QSerialPort::SpaceParity};
    const int parity = ChosenItem(ParityItems(), s.Parity);
    // A text matching no item (-1) falls back to no parity instead of throwing.
    port.SetParity(parity < 0 ? QSerialPort::NoParity : kParities[parity]);

    // Indexed by PriorityItems position like the parities; index 0 gives tpHigher.
    static const TTerminalPort::TThreadPriority kPriorities[] = {
        TTerminalPort::tpHigher,      TTerminalPort::tpHighest, TTerminalPort::tpIdle,
        TTerminalPort::tpLower,       TTerminalPort::tpLowest,  TTerminalPort::tpNormal,
        TTerminalPort::tpTimeCritical};
    const int priority = ChosenItem(PriorityItems(), s.Priority);
    // An unmatched priority text gives tpIdle.
    port.SetPriority(priority < 0 ? TTerminalPort::tpIdle : kPriorities[priority]);

    port.SetDelay(StrToInt(RequiredSetting(s.Delay, "Delay", "a delay")));
    port.SetNMEALog(StrToBool(RequiredSetting(s.NMEALog, "NMEA LOG", "True or False")));
    port.SetLogDateTime(StrToBool(RequiredSetting(s.LogTime, "Log Time", "True or False")));
    // Only the first boolean item (index 0) raises the line; any other item or an unmatched text
    // leaves it low.
    port.SetEnableDTROnOpen(ChosenItem(BooleanItems(), s.EnableDTR) == 0);
    port.SetEnableRTSOnOpen(ChosenItem(BooleanItems(), s.EnableRTS) == 0);
    // Open is reached only when every setting above was applied without throwing.
    port.Open();
}

} // namespace varnel
