#include "survey/SettingNumbers.h"

#include "platform/ConvertError.h"
#include "platform/NumberText.h"

namespace varnel {

double TSettingNumbers::Float(const QString& label, const QString& text, double fallback, bool* ok) {
    TEntry& entry = values_[label];
    try {
        entry.Value = static_cast<double>(StrToFloat(text));
        entry.HasValue = true;
        Clear(label);
        if (ok) *ok = true;
        return entry.Value;
    } catch (const EConvertError& e) {
        ReportOnce(label, label + ": " + QString::fromStdString(e.what()));
        if (ok) *ok = false;
        return entry.HasValue ? entry.Value : fallback;
    }
}

int TSettingNumbers::Int(const QString& label, const QString& text, int fallback, bool* ok) {
    TEntry& entry = values_[label];
    try {
        entry.Value = StrToInt(text);
        entry.HasValue = true;
        Clear(label);
        if (ok) *ok = true;
        return static_cast<int>(entry.Value);
    } catch (const EConvertError& e) {
        ReportOnce(label, label + ": " + QString::fromStdString(e.what()));
        if (ok) *ok = false;
        return entry.HasValue ? static_cast<int>(entry.Value) : fallback;
    }
}

void TSettingNumbers::ReportOnce(const QString& key, const QString& line) {
    auto it = reported_.find(key);
    if (it != reported_.end() && *it == line) return;
    reported_.insert(key, line);
    if (report_) report_(line);
}

void TSettingNumbers::Clear(const QString& key) { reported_.remove(key); }

} // namespace varnel
