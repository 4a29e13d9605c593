/*
 * Turns settings texts into numbers and keeps, per label, the last value that converted.
 * FloatSetting and IntSetting wrap a text in a TSettingText, and all four public readers go
 * through Take, which stores a good value and clears the label's report, or reports the error and
 * returns the stored value or the fallback. Reports are kept per key in reported_, so a key that
 * keeps failing with the same line is reported only once.
 */
#include "survey/SettingNumbers.h"

#include "platform/ConvertError.h"
#include "platform/NumberText.h"

namespace varnel {

namespace {

// Only EConvertError is caught: Value stays empty and Error takes its message, while any other
// exception leaves this function.
template <typename Convert> TSettingText Parsed(const QString& text, Convert convert) {
    TSettingText s;
    s.Text = text;
    try {
        s.Value = static_cast<double>(convert(text));
    } catch (const EConvertError& e) {
        s.Error = QString::fromStdString(e.what());
    }
    return s;
}

} // namespace

TSettingText FloatSetting(const QString& text) {
    return Parsed(text, [](const QString& t) { return StrToFloat(t); });
}

TSettingText IntSetting(const QString& text) {
    return Parsed(text, [](const QString& t) { return StrToInt(t); });
}

double TSettingNumbers::Take(const QString& label, const TSettingText& setting, double fallback, bool* ok) {
    // operator[] makes an entry with HasValue false the first time a label is seen, so a label
    // that fails before any good text returns the fallback.
    TEntry& entry = values_[label];
    if (setting.Value) {
        entry.Value = *setting.Value;
        entry.HasValue = true;
        Clear(label);
        if (ok) *ok = true;
        return entry.Value;
    }
    // Example: "abc" read twice under "A" gives one report, but a different bad text changes the
    // line and is reported again.
    ReportOnce(label, label + ": " + setting.Error);
    if (ok) *ok = false;
    return entry.HasValue ? entry.Value : fallback;
}

double TSettingNumbers::Float(const QString& label, const QString& text, double fallback, bool* ok) {
    return Take(label, FloatSetting(text), fallback, ok);
}

int TSettingNumbers::Int(const QString& label, const QString& text, int fallback, bool* ok) {
    return static_cast<int>(Take(label, IntSetting(text), fallback, ok));
}

double TSettingNumbers::Float(const QString& label, const TSettingText& setting, double fallback, bool* ok) {
    return Take(label, setting, fallback, ok);
}

int TSettingNumbers::Int(const QString& label, const TSettingText& setting, int fallback, bool* ok) {
    return static_cast<int>(Take(label, setting, fallback, ok));
}

void TSettingNumbers::ReportOnce(const QString& key, const QString& line) {
    auto it = reported_.find(key);
    // Only the same line under the same key is held back.
    if (it != reported_.end() && *it == line) return;
    reported_.insert(key, line);
    if (report_) report_(line);
}

void TSettingNumbers::Clear(const QString& key) {
    reported_.remove(key);
}

} // namespace varnel
