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

// The mean of the values found while the "Average" window is shown.
struct TRunningMean {
    int SampleCount = 0;
    double RunningMean = 0;

    // Adds a value: the count grows by one (it stops at the largest int) and the mean moves.
    void Add(double value);
    void Reset() { *this = TRunningMean(); }
};

// What a received chunk did to the value box and the mean.
struct TValueOutcome {
    enum TKind { Passed, Found, Failed };
    TKind Kind = Passed;
    bool MeanAdded = false; // the value went into the mean
    std::string Failure;    // why the chunk gave no value, when Failed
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
    // b is not a number. `failure`, when given, receives why a chunk that holds the search text and
    // gives x under an allowed format gave no value (empty otherwise).
    std::optional<TFoundValue> Find(std::string_view chunk, std::string_view search, const QString& a,
                                    const QString& b, std::string* failure = nullptr) const;

    // What a received chunk does to the value box's text `box` and the mean `mean` (see Find): a
    // value found goes into the box and, while "Average" is shown (`averaging`), into the mean, which
    // a value found while it is hidden resets; a or b that is no number empties the box. A chunk that
    // gives no x (no search text, or a scan that assigns nothing, as for a chunk that begins inside a
    // sentence) is passed over: the box keeps the last value found and the mean takes nothing.
    TValueOutcome Take(std::string_view chunk, std::string_view search, const QString& a, const QString& b,
                       bool averaging, QString& box, TRunningMean& mean) const;

  private:
    std::string format_;
    std::string formatError_ = "No scan format has been set.";
};

} // namespace varnel
