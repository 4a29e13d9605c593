// The port's sentence handling: cutting the received bytes into sentences at the prefix and the
// terminator, and the log file that receives them.
#pragma once

#include "platform/AppendLog.h"

#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Cuts a byte stream into sentences: the pieces between terminators, without the CR and LF
// characters at their start. A piece is a sentence, whole, when it begins with the prefix, and is
// dropped otherwise (a prefix in its middle does not count); with an empty prefix every non-empty
// piece is a sentence. Bytes after the last terminator wait for the next call; more than 64 KiB of
// them without a terminator are dropped.
class TSentenceSplitter {
  public:
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    const std::string& Prefix() const { return prefix_; }
    // An empty terminator is taken as a carriage return.
    void SetTerminator(std::string terminator);
    const std::string& Terminator() const { return terminator_; }

    // Adds received bytes; returns the sentences they complete, in order.
    std::vector<std::string> Add(std::string_view bytes);
    // Drops the bytes that wait for a terminator.
    void Clear() { pending_.clear(); }

  private:
    std::string prefix_;
    std::string terminator_ = "\r";
    std::string pending_;
};

// The date and time formats of log lines (Qt date-time format texts).
struct TLogDateTimeFormat {
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    QString LongTimeFormat = QStringLiteral("hh:mm:ss");
};

// A sentence log: one line per sentence, appended to the file (created when missing) whole or not at
// all, and closed at once, so every line is on disk when Append returns. Lines end with CR LF.
class TSentenceLog {
  public:
    QString FileName;
    // Lines start with the date, a blank, the time and a blank.
    bool DateTime = false;
    TLogDateTimeFormat Format;

    // The line for a sentence received at `now`, without the line end.
    std::string Line(std::string_view sentence, const QDateTime& now) const;
    // Appends the sentence's line on a line of its own; the result says why when the file cannot be
    // opened or written (for example because its folder does not exist, or the disk is full).
    TAppendResult Append(std::string_view sentence, const QDateTime& now) const;
};

} // namespace varnel
