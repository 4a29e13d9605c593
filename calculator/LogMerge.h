// The echo-sounder log merge: soundings between two GGA fixes get an interpolated position, a seabed
// elevation and one record each in the merged depth log "+SENSOR.log.csv".
#pragma once

#include "geodesy/OutputPrecisions.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Whole degrees with their sign ("-0" between 0° and -1°), one blank and the minutes with `decimals`
// decimals, never negative; minutes that round to 60 carry into the degrees. FormatNmeaDegMin takes
// an NMEA ddmm.mmmm number ("2905.5", 2 gives "29 5.50"), FormatDegMin signed decimal degrees.
std::string FormatNmeaDegMin(long double value, int decimals);
std::string FormatDegMin(long double degrees, int decimals);

struct TMergeSettings {
    int64_t gate = 3000;              // the longest time between two fixes, ms (3 × the fix interval)
    float tide = 0;                   // m
    float draft = 0;                  // m
    float soundVelocity = 1500;       // m/s, unless the profile gives one
    bool useProfile = false;          // take the sound velocity from `profile`
    std::vector<std::string> profile; // line k: "k" and the velocity at k metres
    std::string telegramType;         // "HXV", "DPT" or "DBT"; another type gives no records
    int distanceDecimals = 3;
    int degreeDecimals = 8;
    // Header texts: the edits as typed, and the time of the run.
    std::string tideText = "0.00", draftText = "0.00", soundVelocityText = "1500.00";
    QDateTime processedOn;
};

// Settings from the page's texts: gate = 3 × the interval (64-bit), tide, draft and sound velocity in
// single precision, the decimals of `precisions`, and the time of the run. A text that is not a
// number throws EConvertError.
TMergeSettings ReadMergeSettings(const std::string& interval, const std::string& tide,
                                 const std::string& draft, const std::string& soundVelocity, bool useProfile,
                                 std::string telegramType, const QDateTime& processedOn,
                                 const OutputPrecisions& precisions);

// The six header lines, each ending CR LF.
std::string MergeHeader(const TMergeSettings& settings);

// The merged text: the header, then one record per sounding (in their order) that lies at or after
// one fix and before the next, both usable and at most the gate apart, with a depth of the telegram
// type. Positions are interpolated linearly in time in signed degrees, across the antimeridian the
// short way. `progress` (when set) gets the sounding index every (soundings / 100 + 1) soundings.
std::string MergeLogs(const std::vector<std::string_view>& soundings,
                      const std::vector<std::string_view>& fixes, const TMergeSettings& settings,
                      const std::function<void(int64_t)>& progress = {});
inline std::string MergeLogs(const std::vector<std::string>& soundings, const std::vector<std::string>& fixes,
                             const TMergeSettings& settings,
                             const std::function<void(int64_t)>& progress = {}) {
    return MergeLogs(std::vector<std::string_view>(soundings.begin(), soundings.end()),
                     std::vector<std::string_view>(fixes.begin(), fixes.end()), settings, progress);
}

// The merged file's path: the GNSS log's full name followed by "+SENSOR.log.csv", or that name in
// `folder` when no log was chosen.
QString MergedFileName(const QString& gnssLogFileName, const QString& folder);

// Writes the merged bytes whole (WriteWholeFile); an existing file survives a failed write. Returns
// the empty text, or a message that names the file and the reason.
QString SaveMergedFile(const QString& fileName, std::string_view bytes);

// Writes the merged text whole and shows the file selected in the file manager (`showInFileManager`).
// Returns the empty text, or the message for a file that could not be written; the file manager is
// then not asked.
QString SaveAndShowMergedFile(const QString& fileName, std::string_view text,
                              const std::function<void(const QString& path)>& showInFileManager);

} // namespace varnel
