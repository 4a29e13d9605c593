// What the live survey's tests share with and without windows: grid settings that convert, and what a
// survey day's tests read back from its logs or play into its ports.
#pragma once

#include "hydro/NmeaDecoding.h"
#include "survey/MapTick.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel::testing {

// WGS-84 with no shift, TM zone at 27° E (k 0.9996, false easting 500 km), Lambert with parallels 36°
// and 42°, a vessel symbol of two circles 10 m apart (first radius 10 m), arrows 100 m ahead, 10 m aside.
inline TGridTexts TestGridTexts() {
    TGridTexts t;
    t.SemiMajorAxis = "6378137";
    t.Flattening = "0.0033528106647474";
    t.Ppm = t.RotX = t.RotY = t.RotZ = t.ShiftX = t.ShiftY = t.ShiftZ = "0";
    t.CentralMeridian = "27";
    t.ReferenceLatitude = "0";
    t.ScaleFactor = "0.9996";
    t.FalseEasting = "500000";
    t.FalseNorthing = "0";
    t.LccParallel1 = "36";
    t.LccParallel2 = "42";
    t.LccScaleFactor = "0.9999";
    t.LccOriginLatitude = "39";
    t.LccCentralMeridian = "35";
    t.LccFalseEasting = "1000000";
    t.LccFalseNorthing = "500000";
    t.CircleCount = "2";
    t.CircleStep = "10";
    t.FirstRadius = "10";
    t.BowArrow = "100";
    t.SideArrow = "10";
    return t;
}

// "2024-05-01 143512345" (the rows' and the raw log's stamp) in ms since the epoch; -1 for other text.
inline qint64 StampMs(const QByteArray& text) {
    const QDate date = QDate::fromString(QString::fromLatin1(text.left(10)), "yyyy-MM-dd");
    const QByteArray t = text.mid(11, 9);
    const bool digits =
        t.size() == 9 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    const QTime time(t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt(), t.mid(6, 3).toInt());
    return digits && date.isValid() && time.isValid() ? QDateTime(date, time).toMSecsSinceEpoch() : -1;
}

// One GGA of the GNSS raw log: its stamp (ms since the epoch), position (degrees; none for an empty or
// 0,0 one) and fix quality.
struct LoggedGga {
    qint64 stamp = 0;
    std::optional<double> lat, lon;
    QByteArray quality;
};

// The "$GNGGA" lines of a raw log written with time stamps.
inline std::vector<LoggedGga> LoggedGgas(const QByteArray& log) {
    std::vector<LoggedGga> out;
    for (const QByteArray& line : log.split('\n')) {
        const QByteArray sentence = line.mid(20).trimmed();
        if (!sentence.startsWith("$GNGGA")) continue;
        const std::string text = sentence.left(sentence.indexOf('*')).toStdString();
        const std::vector<std::string_view> f = SplitNmeaFields(text);
        LoggedGga g;
        g.stamp = StampMs(line);
        if (!f[2].empty() && !f[4].empty()) {
            const double lat = static_cast<double>(NmeaCoordToDegrees(f[2], f[3]));
            const double lon = static_cast<double>(NmeaCoordToDegrees(f[4], f[5]));
            if (lat != 0 || lon != 0) {
                g.lat = lat;
                g.lon = lon;
            }
        }
        g.quality = QByteArray::fromStdString(std::string(f[6]));
        out.push_back(g);
    }
    return out;
}

// The echo sounder's captured telegrams played over and over, counting the rows they give (the one cut
// short, "$SDDPT," alone, gives none).
class TSounderTelegrams {
  public:
    explicit TSounderTelegrams(std::vector<std::string> capture) : capture_(std::move(capture)) {}
    // The next `n` telegrams.
    std::vector<std::string> Next(int n) {
        std::vector<std::string> chunk;
        for (int i = 0; i < n; ++i, ++next_) {
            chunk.push_back(capture_[next_ % capture_.size()]);
            expectedRows_ += chunk.back().size() > 10;
        }
        return chunk;
    }
    // The rows the telegrams played so far give.
    int ExpectedRows() const { return expectedRows_; }

  private:
    std::vector<std::string> capture_;
    size_t next_ = 0;
    int expectedRows_ = 0;
};

} // namespace varnel::testing
