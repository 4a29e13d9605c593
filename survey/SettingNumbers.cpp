#include "survey/SettingNumbers.h"

#include "platform/ConvertError.h"
#include "platform/NumberText.h"

namespace varnel {

template <typename Convert>
double TSettingNumbers::Read(const QString& label, const QString& text, double fallback, bool* ok,
                             Convert convert) {
    TEntry& entry = values_[label];
    try {
        entry.Value = static_cast<double>(convert(text));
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

double TSettingNumbers::Float(const QString& label, const QString& text, double fallback, bool* ok) {
    return Read(label, text, fallback, ok, [](const QString& t) { return StrToFloat(t); });
}

int TSettingNumbers::Int(const QString& label, const QString& text, int fallback, bool* ok) {
    return static_cast<int>(Read(label, text, fallback, ok, [](const QString& t) { return StrToInt(t); }));
}

void TSettingNumbers::ReportOnce(const QString& key, const QString& line) {
    auto it = reported_.find(key);
    if (it != reported_.end() && *it == line) return;
    reported_.insert(key, line);
    if (report_) report_(line);
}

void TSettingNumbers::Clear(const QString& key) {
    reported_.remove(key);
}

} // namespace varnel
