// One echo-sounder telegram without a window: which lines are telegrams of the chosen type, the
// values its scan format gives, and the correction of the raw depths for sound velocity and draft.
// A channel that has no depth (no value scanned, 0, or not a finite number) is std::nullopt, never 0
// or the previous telegram's value.
#pragma once

#include "hydro/EchoTelegrams.h"
#include "hydro/SoundVelocity.h"
#include "survey/SettingNumbers.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// What one received line gives for the chosen telegram type.
struct TTelegramValues {
    bool Taken = false; // the line is one of the chosen type (its marker is in the line)
    // Values assigned by the scan (0 .. the type's count); -1 when the format was refused.
    int Count = 0;
    std::string FormatError;       // the checker's reason for a refused format
    std::optional<double> RawHi;   // raw high-frequency depth, m
    std::optional<double> RawLo;   // raw low-frequency depth, m
    std::optional<double> Battery; // "Varnel HXV" battery voltage
    // A telegram: the line was taken and its scan assigned at least one value.
    bool IsTelegram() const { return Taken && Count > 0; }
};

// Reads `line` as a telegram of the type whose item is `typeText`, with the scan format `format`.
// The format is applied only through ScanWithFormat: with the type's count of values ("Varnel HXV"
// and "Varnel XDR H/L" 2, the others 1), or with fewer when the format assigns fewer (the missing
// values are then no values). A refused format scans nothing (Count -1, FormatError set). A text
// that is none of the types takes no line. Values are assigned to the channels in the type's order:
// HXV depth, battery; XDR LO low depth; XDR H/L high, low depth; the others high depth.
TTelegramValues ReadDepthTelegram(std::string_view line, const QString& typeText, std::string_view format);

// The depth a scanned value stands for: none for 0 and for a value that is not finite.
std::optional<double> ChannelDepth(std::optional<double> raw);

// Sound velocity used for a depth: the single value, or the column's ProfileLine of the depth.
struct TSoundVelocitySource {
    double SoundVelocity = 0.0;          // m/s; not a finite number above 0 means none
    bool UseProfile = false;             // take it from the column instead
    const QStringList* Column = nullptr; // one sound velocity per line, line k for k metres
};

// A telegram's corrected depths: SoundVelocityCorrected(raw, v) + draft per channel that has a depth, a sound
// velocity and a draft.
struct TDepthCorrection {
    std::optional<double> TrueHi, TrueLo;
    // The sound velocity and draft the telegram corrected with (the high channel's velocity, or the
    // low channel's when only that one was corrected); none when no channel was corrected.
    std::optional<double> SoundVelocityUsed, DraftUsed;
    bool NoSoundVelocity = false; // a channel with a depth had no valid sound velocity
    bool NoDraft = false;         // a channel with a depth had no draft
};

// Corrects the two raw depths. `draft` is none when the draft was never a valid number. With the
// profile, each line is read through `numbers` (label "SV Column line <k>": a text that does not
// convert is reported once, its last valid value used); a line that is not a finite number above 0,
// or an empty column, gives that channel no sound velocity. A clamped line is reported once per
// column length.
TDepthCorrection CorrectDepths(std::optional<double> rawHi, std::optional<double> rawLo,
                               std::optional<double> draft, const TSoundVelocitySource& source,
                               TSettingNumbers& numbers);

// The shallow-water alarm's verdict for a depth: red when it is at or above the alarm depth (true
// depth ≤ alarm), the normal colour otherwise, nothing without a depth or while the real-time button
// is up.
enum class TDepthAlarm { None, Shallow, Normal };
TDepthAlarm DepthAlarmFor(std::optional<double> trueDepth, double alarmDepth, bool realtimeDown);

// The channel the alarm, the simple XYZ log and the echogram follow: the low-frequency one for
// "Varnel XDR LO", else the high-frequency one.
bool FollowsLowChannel(const QString& typeText);

} // namespace varnel
