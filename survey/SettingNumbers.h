// Numbers that Sondara's real-time handlers read from settings texts on every line or tick. A text
// that does not convert is reported once until it changes ("label: message", through the report
// callback, which the program sends to the message window and the event log); the last valid value
// of that setting stays in use and the caller goes on.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace varnel {

// A number typed as text: the text, and the number it reads as (class-library rules, blanks around
// it ignored) or the conversion error's message ("'abc' is not a valid floating point value").
struct TSettingText {
    QString Text;
    std::optional<double> Value;
    QString Error; // empty when Value holds the number
};
// The text read as a floating-point number (StrToFloat rules).
TSettingText FloatSetting(const QString& text);
// The text read as an integer (StrToInt rules).
TSettingText IntSetting(const QString& text);

class TSettingNumbers {
  public:
    using TReport = std::function<void(const QString& line)>;

    explicit TSettingNumbers(TReport report = {}) : report_(std::move(report)) {}

    // The number in `text` (StrToFloat / StrToInt rules). When it does not convert: the last valid
    // value read under `label` (`fallback` before any), *ok false, and one report per failing text.
    double Float(const QString& label, const QString& text, double fallback = 0.0, bool* ok = nullptr);
    int Int(const QString& label, const QString& text, int fallback = 0, bool* ok = nullptr);
    // The same for a text read when it was typed: its number, or its conversion error reported now.
    double Float(const QString& label, const TSettingText& setting, double fallback = 0.0,
                 bool* ok = nullptr);
    int Int(const QString& label, const TSettingText& setting, int fallback = 0, bool* ok = nullptr);

    // Reports `line` once under `key` until a different line is reported there or the key is cleared.
    void ReportOnce(const QString& key, const QString& line);
    // Forgets the reported line of `key` (the condition has gone), so that it is reported again.
    void Clear(const QString& key);
    // The line last reported under `key` and not cleared since; empty when none.
    QString Reported(const QString& key) const { return reported_.value(key); }

  private:
    struct TEntry {
        double Value = 0.0;
        bool HasValue = false;
    };
    double Take(const QString& label, const TSettingText& setting, double fallback, bool* ok);

    QHash<QString, TEntry> values_;
    QHash<QString, QString> reported_;
    TReport report_;
};

} // namespace varnel
