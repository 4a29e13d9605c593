/*
 * Pulls one number out of a received chunk and turns it into the value box's text and a running
 * mean. SetFormat checks the scan format once and stores its verdict with it, and Find refuses
 * every chunk while that verdict is not empty. Take calls Find and applies the result to the box
 * and the mean that the caller owns. A chunk that gives no x leaves both untouched; only a factor
 * or offset that is no number empties the box.
 */
#include "terminal/ValueSearch.h"

#include "platform/NumberText.h"
#include "platform/ScanFormat.h"

#include <climits>

namespace varnel {

std::string TValueSearch::SetFormat(std::string format) {
    // The verdict is stored with the format, so Find never has to check the format again for each
    // chunk.
    formatError_ = CheckScanFormat(format, 1);
    format_ = std::move(format);
    return formatError_;
}

std::optional<TFoundValue> TValueSearch::Find(std::string_view chunk, std::string_view search,
                                              const QString& a, const QString& b,
                                              std::string* failure) const {
    // Cleared first so a reused string never carries a reason from an earlier chunk, because Take
    // reads an empty failure as "no failure".
    if (failure != nullptr) failure->clear();
    if (search.empty() || chunk.find(search) == std::string_view::npos || !formatError_.empty())
        return std::nullopt;
    const auto fail = [failure](std::string why) -> std::optional<TFoundValue> {
        if (failure != nullptr) *failure = std::move(why);
        return std::nullopt;
    };
    // Appended, not prefixed: GCC 12 warns falsely of an overlap on "'" + string.
    const auto notAFloat = [](const std::string& text) {
        std::string why(1, '\'');
        why += text;
        why += "' is not a valid floating point value";
        return why;
    };
    double x = 0;
    // Any count other than one, such as a chunk that begins inside a sentence, is a pass and not a
    // failure.
    if (ScanWithFormat(chunk, format_, &x, 1) != 1) return std::nullopt;
    long double factor = 0;
    long double offset = 0;
    // a and b are parsed only after x is found, so a bad factor is reported only for chunks that
    // really give a value.
    if (!TryStrToFloat(a.toStdString(), factor)) return fail(notAFloat(a.toStdString()));
    if (!TryStrToFloat(b.toStdString(), offset)) return fail(notAFloat(b.toStdString()));
    TFoundValue found;
    // Worked example: a "2", b "0.5", x 2.0 gives 2·2.0 + 0.5 = 4.5, shown as "4.5".
    found.Text = QString::fromStdString(FloatToStr(factor * static_cast<long double>(x) + offset));
    long double shown = 0;
    // Read back from the text, so the mean averages exactly what the box shows.
    if (TryStrToFloat(found.Text.toStdString(), shown)) found.Shown = static_cast<double>(shown);
    return found;
}

TValueOutcome TValueSearch::Take(std::string_view chunk, std::string_view search, const QString& a,
                                 const QString& b, bool averaging, QString& box, TRunningMean& mean) const {
    TValueOutcome outcome;
    const std::optional<TFoundValue> found = Find(chunk, search, a, b, &outcome.Failure);
    // Failure is checked before found because a failed Find also returns no value.
    if (!outcome.Failure.empty()) {
        // The last number would pass for the current one.
        outcome.Kind = TValueOutcome::Failed;
        box.clear();
    } else if (found) {
        outcome.Kind = TValueOutcome::Found;
        box = found->Text;
        if (found->Shown) {
            if (averaging) {
                mean.Add(*found->Shown);
                outcome.MeanAdded = true;
            } else {
                mean.Reset();
            }
        }
    }
    return outcome;
}

void TRunningMean::Add(double value) {
    // After the count reaches INT_MAX, each new value gets a weight of 1/INT_MAX. Worked example:
    // a mean of 2.5 over 1 sample, plus 4.5, becomes (1·2.5 + 4.5)/2 = 3.5.
    if (SampleCount < INT_MAX) ++SampleCount;
    RunningMean = ((SampleCount - 1) * RunningMean + value) / SampleCount;
}

} // namespace varnel
