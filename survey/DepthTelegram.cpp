/*
 * Reads one received line as an echo-sounder telegram of a chosen type, then corrects its raw
 * depths. ReadDepthTelegram looks up the type, requires its marker in the line, and finds the
 * largest value count the scan format accepts. It then scans that many values and assigns them to
 * channels in the type's order. CorrectDepths takes each channel's sound velocity from a single
 * value or a profile line, adds the draft, and reports problems through TSettingNumbers.
 * DepthAlarmFor and FollowsLowChannel decide the alarm verdict and which channel is followed.
 */
#include "survey/DepthTelegram.h"

#include "hydro/EchoTelegrams.h"
#include "hydro/SoundVelocity.h"
#include "platform/ScanFormat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace varnel {
namespace {

bool Is(const TSBESTelegramType& type, const char* item) {
    return std::strcmp(type.Item, item) == 0;
}

} // namespace

TTelegramValues ReadDepthTelegram(std::string_view line, const QString& typeText, std::string_view format) {
    TTelegramValues v;
    const TSBESTelegramType* type = FindSBESTelegramType(typeText);
    // An unknown type or a missing marker leaves Taken false and Count 0.
    if (!type || !HasTelegramMarker(line, *type)) return v;
    v.Taken = true;
    // The type's count, or fewer when the format assigns fewer values.
    int count = type->Doubles;
    // Steps down until the checker accepts; e.g. a two-value type whose format assigns only one is
    // scanned with a count of 1.
    while (count > 0 && !CheckScanFormat(format, count).empty())
        --count;
    // When no count passes, the reason kept is the checker's reason for the type's full count.
    if (count == 0) {
        v.Count = -1;
        v.FormatError = CheckScanFormat(format, type->Doubles);
        return v;
    }
    // There is room for two values only, so count must never exceed 2.
    double out[2];
    v.Count = ScanWithFormat(line, format, out, count);
    if (v.Count < 0) return v; // not reached: the format passed the check
    // An index the scan did not reach gives no value, e.g. an HXV line scanned with Count 1 has a
    // depth but no battery.
    const auto value = [&](int i) { return i < v.Count ? std::optional<double>(out[i]) : std::nullopt; };
    if (Is(*type, "Varnel HXV")) {
        v.RawHi = value(0);
        v.Battery = value(1);
    } else if (Is(*type, "Varnel XDR LO")) {
        v.RawLo = value(0);
    } else if (Is(*type, "Varnel XDR H/L")) {
        v.RawHi = value(0);
        v.RawLo = value(1);
    } else {
        v.RawHi = value(0);
    }
    return v;
}

std::optional<double> ChannelDepth(std::optional<double> raw) {
    // Zero, NaN and infinity all count as no depth.
    if (!raw || *raw == 0.0 || !std::isfinite(*raw)) return std::nullopt;
    return raw;
}

TDepthCorrection CorrectDepths(std::optional<double> rawHi, std::optional<double> rawLo,
                               std::optional<double> draft, const TSoundVelocitySource& source,
                               TSettingNumbers& numbers) {
    TDepthCorrection c;
    const auto velocityFor = [&](double raw) -> std::optional<double> {
        double v = source.SoundVelocity;
        if (source.UseProfile) {
            // A null column counts as zero lines.
            const int lines = source.Column ? static_cast<int>(source.Column->size()) : 0;
            bool clamped = false;
            const int k = ProfileLine(raw, lines, &clamped);
            // A negative line index leaves this channel without a sound velocity.
            if (k < 0) return std::nullopt;
            if (clamped)
                numbers.ReportOnce(
                    QStringLiteral("depth: profile range"),
                    QStringLiteral("Sound velocity profile: a depth beyond the %1 lines of the "
                                   "column takes its first or last line.")
                        .arg(lines));
            const QString label = QStringLiteral("SV Column line %1").arg(k);
            // A line whose text does not convert falls back to NaN or to its last valid value,
            // depending on numbers.
            v = numbers.Float(label, source.Column->at(k), std::numeric_limits<double>::quiet_NaN());
        }
        // A non-finite or non-positive velocity counts as none.
        if (!std::isfinite(v) || v <= 0) return std::nullopt;
        return v;
    };
    // The low channel first, then the high one, whose velocity is the one logged.
    std::optional<double> velocityHi, velocityLo;
    const auto correct = [&](std::optional<double> raw,
                             std::optional<double>& velocity) -> std::optional<double> {
        if (!raw) return std::nullopt;
        velocity = velocityFor(*raw);
        // The flags are set per channel that has a depth, so one bad channel sets them even when
        // the other corrects.
        if (!velocity) c.NoSoundVelocity = true;
        if (!draft) c.NoDraft = true;
        if (!velocity || !draft) return std::nullopt;
        return SoundVelocityCorrected(*raw, *velocity) + *draft;
    };
    // The low channel is corrected first, then the high one.
    c.TrueLo = correct(rawLo, velocityLo);
    c.TrueHi = correct(rawHi, velocityHi);
    // The high channel's velocity is preferred, and the low channel's is used only when high was
    // not corrected.
    if (c.TrueHi)
        c.SoundVelocityUsed = velocityHi;
    else if (c.TrueLo)
        c.SoundVelocityUsed = velocityLo;
    if (c.TrueHi || c.TrueLo) c.DraftUsed = draft;
    return c;
}

TDepthAlarm DepthAlarmFor(std::optional<double> trueDepth, double alarmDepth, bool realtimeDown) {
    if (!realtimeDown || !trueDepth) return TDepthAlarm::None;
    // The comparison is inclusive, e.g. with an alarm at 2.0, depths 1.8 and 2.0 are Shallow and
    // 2.5 is Normal.
    return *trueDepth <= alarmDepth ? TDepthAlarm::Shallow : TDepthAlarm::Normal;
}

bool FollowsLowChannel(const QString& typeText) {
    return typeText == QLatin1String("Varnel XDR LO");
}

} // namespace varnel
