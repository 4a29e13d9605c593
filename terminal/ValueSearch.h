// The quick value search: one number pulled out of a received chunk with the user's scan format,
// shown as a·x + b, and the running mean of the values shown.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// A value found: the text for the value box (general float text of a·x + b) and that text read back
// as a double (none when it does not read back as a number).
struct TFoundValue {
    QString Text;
    std::optional<double> Shown;
};

class TValueSearch {
  public:
    // Sets the scan format (narrow text, as the received bytes are). Returns the empty text when it
    // is allowed (exactly one %lf, %le or %lg; see CheckScanFormat), else why not. A refused format
    // switches the search off until an allowed one is set.
    std::string SetFormat(std::string format);
    const std::string& FormatError() const { return formatError_; }

    // The value for a chunk that contains `search` (case-sensitive; an empty search text matches
    // nothing): x scanned from the chunk's first character, then a·x + b in extended precision.
    // None when the search text is absent, the format is refused or assigns no value to x, or a or
    // b is not a number. `failure`, when given, receives why a chunk that holds the search text gave
    // no value under an allowed format (empty otherwise).
    std::optional<TFoundValue> Find(std::string_view chunk, std::string_view search, const QString& a,
                                    const QString& b, std::string* failure = nullptr) const;

  private:
    std::string format_;
    std::string formatError_ = "No scan format has been set.";
};

// The mean of the values found while the "Average" window is shown.
struct TRunningMean {
    int SampleCount = 0;
    double RunningMean = 0;

    // Adds a value: the count grows by one (it stops at the largest int) and the mean moves.
    void Add(double value);
    void Reset() { *this = TRunningMean(); }
};

} // namespace varnel
