/*
 * Merges echo-sounder lines with GGA fix lines into the depth log text and saves it. MergeLogs
 * reads every fix once into TFix. For each sounding it walks forward from the last accepted fix to
 * the fix at or before the sounding's time and the next one after it, interpolates the position
 * between them and appends one formatted record. The degree and minute texts come from DegMinText
 * through FormatDegMin. ReadMergeSettings turns the page's texts into TMergeSettings, whose texts
 * also feed MergeHeader, and SaveMergedFile reports a failed write as a message.
 */
#include "calculator/LogMerge.h"
#include "platform/SaveFile.h"

#include "calculator/NumberFormats.h"
#include "geodesy/OutputPrecisions.h"
#include "hydro/EchoTelegrams.h"
#include "hydro/RawLogLine.h"
#include "hydro/SoundVelocity.h"
#include "platform/DateTimeText.h"
#include "platform/LargeBuffer.h"
#include "platform/NumberText.h"

#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace varnel {
namespace {

// A fixed-form minutes text that has rounded up to a full 60.
bool RoundedToSixty(const std::string& text) {
    // Minutes are below 60 before rounding, so only a rounded-up value starts with "60": 59.996
    // with 2 decimals gives "60.00".
    return text.compare(0, 2, "60") == 0;
}

std::string DegMinText(bool negative, long double wholeDegrees, long double minutes, int decimals) {
    std::string tail = FloatToStrFixed(minutes, decimals);
    // The carry: 29° 59.996' at 2 decimals prints "30 0.00", not "29 60.00".
    if (RoundedToSixty(tail)) {
        tail = FloatToStrFixed(0, decimals);
        wholeDegrees += 1;
    }
    std::string head = FloatToStrFixed(wholeDegrees, 0);
    // The sign is added to the text, so a value between 0 and -1 still shows "-0".
    if (negative) head.insert(0, 1, '-');
    head += ' ';
    return head + tail;
}

// A fix line as the merge uses it, read once.
struct TFix {
    bool timeRead = false;
    bool usable = false;                     // time, all seven GGA values and both hemisphere letters
    int64_t time = 0;                        // ms
    long double latitude = 0, longitude = 0; // signed decimal degrees
    long long quality = 0;
};

// ddmm.mmmm and its hemisphere letter as signed degrees; false for a letter other than the two.
bool SignedDegrees(long double nmea, char hemisphere, char positive, char negative, long double& degrees) {
    if (hemisphere != positive && hemisphere != negative) return false;
    // 4530.5 gives whole 45 and 30.5 minutes, that is 45.508333… degrees.
    const long double whole = std::trunc(nmea / 100);
    degrees = whole + (nmea - whole * 100) / 60;
    if (hemisphere == negative) degrees = -degrees;
    return true;
}

TFix ReadFix(std::string_view line) {
    TFix fix;
    fix.timeRead = ReadLogTime(line, fix.time);
    TGgaFields g;
    // Anything short of a read time, all seven scanned fields and both valid letters leaves the
    // fix unusable; such a fix can still end up as one end of a pair, and then the sounding is
    // dropped.
    fix.usable = fix.timeRead && ScanGgaLine(line, g) == 7 &&
                 SignedDegrees(g.latitude, g.latitudeHemisphere, 'N', 'S', fix.latitude) &&
                 SignedDegrees(g.longitude, g.longitudeHemisphere, 'E', 'W', fix.longitude);
    // The quality is copied even from an unusable fix.
    fix.quality = g.quality;
    return fix;
}

// A longitude difference or value brought into (-180°, 180°].
long double WrapLongitude(long double degrees) {
    // fmod keeps the sign, so 540 gives 180 and -540 gives -180, which is then lifted to 180.
    if (degrees > 180 || degrees <= -180) {
        degrees = std::fmod(degrees, 360.0L);
        if (degrees > 180)
            degrees -= 360;
        else if (degrees <= -180)
            degrees += 360;
    }
    return degrees;
}

void AppendFixed(std::string& out, long double value, int decimals) {
    out += FloatToStrFixed(value, decimals);
}

} // namespace

std::string FormatNmeaDegMin(long double value, int decimals) {
    const long double magnitude = std::fabs(value);
    const long double degrees = std::trunc(magnitude / 100);
    // The minutes are what lies below the hundreds: 2905.5 gives 29 degrees and 5.5 minutes.
    return DegMinText(value < 0, degrees, magnitude - degrees * 100, decimals);
}

std::string FormatDegMin(long double degrees, int decimals) {
    const long double magnitude = std::fabs(degrees);
    const long double whole = std::trunc(magnitude);
    // -0.5 gives whole 0, 30 minutes and the negative flag, printed "-0 30.00" at 2 decimals.
    return DegMinText(degrees < 0, whole, (magnitude - whole) * 60, decimals);
}

TMergeSettings ReadMergeSettings(const std::string& interval, const std::string& tide,
                                 const std::string& draft, const std::string& soundVelocity, bool useProfile,
                                 std::string telegramType, const QDateTime& processedOn,
                                 const OutputPrecisions& precisions) {
    TMergeSettings s;
    // An interval of "1000" gives a gate of 3000 ms.
    s.gate = 3 * static_cast<int64_t>(StrToInt(interval));
    s.tide = static_cast<float>(StrToFloat(tide));
    s.draft = static_cast<float>(StrToFloat(draft));
    s.soundVelocity = static_cast<float>(StrToFloat(soundVelocity));
    s.useProfile = useProfile;
    s.telegramType = std::move(telegramType);
    s.distanceDecimals = DistanceDecimals(precisions);
    s.degreeDecimals = DegreeDecimals(precisions);
    s.tideText = tide;
    s.draftText = draft;
    s.soundVelocityText = soundVelocity;
    s.processedOn = processedOn;
    return s;
}

std::string MergeHeader(const TMergeSettings& s) {
    std::string h = "Varnel Echolant Automated Processing\r\n";
    h += "Processed on: " + FormatDateTime(ShortDateFormat, s.processedOn) + " " +
         FormatDateTime(LongTimeFormat, s.processedOn) + "\r\n";
    h += "Tide Height: " + s.tideText + "\r\n";
    h += "Transducer Draft: " + s.draftText + "\r\n";
    h += s.useProfile ? std::string("Sound Velocity: SV Profile Used")
                      : "Sound Velocity: " + s.soundVelocityText;
    h += "\r\nTime: UTC\r\n";
    return h;
}

std::string MergeLogs(const std::vector<std::string_view>& soundings,
                      const std::vector<std::string_view>& fixes, const TMergeSettings& s,
                      const std::function<void(int64_t)>& progress) {
    std::string out = MergeHeader(s);
    std::vector<TFix> fix;
    ReserveLarge(fix, fixes.size());
    size_t fixBytes = 0, soundingBytes = 0;
    for (std::string_view line : fixes) {
        // Each fix line is parsed once here, not once per sounding.
        fix.push_back(ReadFix(line));
        fixBytes += line.size();
    }
    for (std::string_view line : soundings)
        soundingBytes += line.size();
    // Room for a record per sounding with a fix line of average length; pages never written cost nothing.
    constexpr size_t kRecordText = 160;
    // Worked estimate: 1000 soundings of 50 bytes, fixes averaging 80 bytes and 8 + 3 decimals
    // reserve the header plus 50,000 + 1000 × (160 + 80 + 22) bytes.
    ReserveLarge(out, out.size() + soundingBytes +
                          soundings.size() *
                              (kRecordText + (fixes.empty() ? 0 : fixBytes / fixes.size()) +
                               2 * static_cast<size_t>(std::max(0, s.degreeDecimals + s.distanceDecimals))));

    const int64_t count = static_cast<int64_t>(soundings.size());
    // 250 soundings give a step of 3, so progress gets 0, 3, 6, …; the + 1 keeps the step at 1 or
    // more below 100 soundings.
    const int64_t step = count / 100 + 1;
    const int64_t nFix = static_cast<int64_t>(fix.size());
    // Elevation is tide − draft − corrected depth: tide 0.5, draft 0.3 and 10 m corrected give
    // −9.8.
    const long double wetLevel = static_cast<long double>(s.tide) - static_cast<long double>(s.draft);
    int64_t start = 0;        // the earlier fix of the last pair within the gate
    int64_t soundingTime = 0; // an unreadable time keeps the last one read
    int64_t fixTime = 0;
    for (int64_t i = 0; i < count; ++i) {
        if (progress && i % step == 0) progress(i);
        const std::string_view sounding = soundings[static_cast<size_t>(i)];
        ReadLogTime(sounding, soundingTime);

        int64_t earlier = -1, later = -1, earlierTime = 0, laterTime = 0;
        // The walk takes the fixes in their stored order: it keeps the last fix at or before the
        // sounding and stops at the first after it. A sounding older than fix `start` finds no
        // earlier one and is skipped, and one after the last fix finds no later one.
        for (int64_t j = start; j < nFix; ++j) {
            // A fix line without a readable time keeps the time last read.
            if (fix[static_cast<size_t>(j)].timeRead) fixTime = fix[static_cast<size_t>(j)].time;
            if (fixTime <= soundingTime) {
                earlier = j;
                earlierTime = fixTime;
            } else {
                later = j;
                laterTime = fixTime;
                break;
            }
        }
        if (earlier < 0 || later < 0) continue;
        if (laterTime - earlierTime > s.gate) continue;
        // Only a pair within the gate moves the start, so later soundings search on from this fix.
        start = earlier;
        const TFix& a = fix[static_cast<size_t>(earlier)];
        const TFix& b = fix[static_cast<size_t>(later)];
        if (!a.usable || !b.usable) continue;

        double depth = 0;
        if (ScanTelegramDepth(sounding, s.telegramType, depth) != 1) continue;

        // Both fixes are usable, so their own times were read: b.time > soundingTime ≥ a.time and
        // the divisor is positive. Fixes at 1000 and 2000 ms and a sounding at 1250 give 0.25.
        const long double ratio =
            static_cast<long double>(soundingTime - a.time) / static_cast<long double>(b.time - a.time);
        const long double latitude = a.latitude + (b.latitude - a.latitude) * ratio;
        // The difference is wrapped first: 179.9° to −179.9° gives 0.2°, not −359.8°; halfway
        // gives 180.0, which the outer wrap keeps.
        const long double longitude =
            WrapLongitude(a.longitude + WrapLongitude(b.longitude - a.longitude) * ratio);
        const float velocity =
            s.useProfile ? ProfileVelocity(s.profile, depth, s.soundVelocity) : s.soundVelocity;
        const double elevation = static_cast<double>(
            wetLevel - MergeSoundVelocityCorrected(static_cast<long double>(depth), velocity));

        out += FormatDegMin(latitude, s.degreeDecimals);
        out += ' ';
        out += FormatDegMin(longitude, s.degreeDecimals);
        out += ' ';
        AppendFixed(out, elevation, s.distanceDecimals);
        out += ' ';
        AppendFixed(out, depth, s.distanceDecimals);
        out += ' ';
        AppendFixed(out, velocity, s.distanceDecimals);
        out += " Fix ";
        char digits[24];
        // to_chars writes the quality's digits without any locale and returns their end.
        out.append(digits, std::to_chars(digits, digits + sizeof digits, a.quality).ptr);
        out += ",Raw_SBES_Begin->,";
        out += sounding;
        out += ",<-Raw_SBES_End,Raw_GPS_Begin->,";
        // Only the earlier fix's raw line goes into the record.
        out += fixes[static_cast<size_t>(earlier)];
        out += ",<-Raw_GPS_End\r\n";
    }
    return out;
}

QString MergedFileName(const QString& gnssLogFileName, const QString& folder) {
    static const QString kSuffix = QStringLiteral("+SENSOR.log.csv");
    // With no GNSS log the name is only the suffix, placed in `folder`.
    if (gnssLogFileName.isEmpty()) return QDir(folder).filePath(kSuffix);
    return gnssLogFileName + kSuffix;
}

QString SaveMergedFile(const QString& fileName, std::string_view bytes) {
    QString reason;
    bool created = false;
    if (WriteWholeFile(fileName, QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), &reason,
                       &created))
        return {};
    // When WriteWholeFile reports that it created the file, the failure came in writing it.
    return (created ? "Cannot write " : "Cannot create ") + fileName + ": " + reason;
}

QString SaveAndShowMergedFile(const QString& fileName, std::string_view text,
                              const std::function<void(const QString& path)>& showInFileManager) {
    QString message = SaveMergedFile(fileName, text);
    if (message.isEmpty()) showInFileManager(fileName);
    return message;
}

} // namespace varnel
