// The offsets window's values as the texts of its eight edits: the start button's checks, the day's
// offsets log record and the [ECHOSOUNDER_OFFSETS] settings. Texts stay as typed; every reader
// converts them itself.
#pragma once

#include "platform/AppendLog.h"
#include "platform/SurveyFolders.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace varnel {

class TIniFile;

// The eight edits, in the order of the checks.
enum class TOffsetEdit { OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor };

struct TOffsetTexts {
    QString OffsetA;    // transducer draft, m
    QString OffsetB;    // transducer to antenna, m
    QString OffsetC;    // antenna height above the water, m
    QString SV;         // sound velocity, m/s
    QString TideHt;     // tide height, m
    QString Location;   // survey location
    QString SurveyBoat; // name or type of the boat
    QString Surveyor;   // name of the surveyor
};

struct TOffsetsCheck {
    bool Passed = true;
    QString Message; // the box's text when a check failed
    TOffsetEdit Focus = TOffsetEdit::OffsetA;
};

// The start button's checks in order: each numeric edit begins with a finite number (C scanner,
// "%lf", on the Windows-1254 text); location, boat and surveyor are not empty (blanks count); A, B, C
// and SV convert strictly, which throws EConvertError ("'1.5m' is not a valid floating point value");
// |A + C − B| ≤ 0.025 m on doubles; 1300 ≤ SV ≤ 1700 m/s. The first failure gives its message in the
// chosen language and the edit to focus.
TOffsetsCheck CheckOffsets(const TOffsetTexts& texts, bool turkish);

// The warning shown when the clock text holds ':' (the start goes on).
QString OffsetsTimeFormatMessage(bool turkish);

// The text written in place of the sound velocity while the profile is used.
QString SvpUsedText(bool turkish);

// One record of the offsets log, Windows-1254 bytes: CR LF twice, the header, then for each of the
// nine values CR LF and its line: the label padded with '.' to 34 characters (Turkish 44), TAB, '=',
// the text as typed. No line end after the last line. With useSvp the sound velocity line holds
// SvpUsedText instead of the number.
QByteArray OffsetsLogRecord(const TOffsetTexts& texts, const QString& timeText, bool useSvp, bool turkish);
// The day's offsets log: LogFolder (start date) + the date (the clock's) + " Offsets.log".
QString OffsetsLogPath(const SessionPaths& paths, const QDate& date);
// Appends a record, whole or not at all, and closes the file; the result says why it failed.
TAppendResult AppendOffsetsLog(const QString& fileName, const QByteArray& record);

// [ECHOSOUNDER_OFFSETS]: reads the eight keys (A, B, C, tide, SV, surveyor, boat, location), empty
// when missing.
TOffsetTexts ReadOffsetsSettings(const TIniFile& ini);
// The edits' texts when the window is shown: the stored texts, but where none is stored (the offsets
// were never accepted with the start button) the text in use stays, so the window never shows an empty
// value while the survey goes on with the one typed before.
TOffsetTexts OffsetsToShow(const TOffsetTexts& stored, const TOffsetTexts& inUse);
// Writes the nine keys, padded with blanks to 13 characters, the clock text under "Time" (never read
// back). False when the file cannot be written.
bool WriteOffsetsSettings(TIniFile& ini, const TOffsetTexts& texts, const QString& timeText);

// One offset that the live survey corrects or logs with: its value and the text it was read from.
struct TOffsetInUse {
    double Value = 0.0;
    QString Text;
};

// The offsets in use: the draft A (m), the antenna height C (m), the sound velocity SV (m/s) and the
// manual tide (m). Each is none before its text was ever a valid number; the antenna height also
// while its text is not one (no last value stands in for it).
struct TOffsetsInUse {
    std::optional<TOffsetInUse> OffsetA, OffsetC, SV, TideHt;
};

// The event log's note of the values that differ from `before` to `now`, as their texts with units:
// "Offsets in use: A 0.9 m (was 0.5 m), Tide Ht 0.3 m (was 0.1 m)"; a value that had none before has no
// "(was ...)", one that has none now reads "none". Empty when no value differs.
QString OffsetsInUseNote(const TOffsetsInUse& before, const TOffsetsInUse& now);
// Writes the texts of the offsets in use under their keys, as WriteOffsetsSettings does; a key of an
// offset that has none is left as it is. False when the file cannot be written.
bool WriteOffsetsInUse(TIniFile& ini, const TOffsetsInUse& inUse);

} // namespace varnel
