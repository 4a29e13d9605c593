/*
 * Checks, logs and stores the offsets window's values, which are held as the texts of its edits.
 * CheckOffsets first checks that each numeric text starts with a number and each name is present.
 * It then converts A, B, C and SV to test the A + C ≈ B rule and the sound velocity limits,
 * stopping at the first failure with an English or Turkish message and the edit to focus.
 * OffsetsLogRecord builds one record that AppendOffsetsLog adds to the file named by
 * OffsetsLogPath. The [ECHOSOUNDER_OFFSETS] section is read into texts, merged with the texts in
 * use for display, and written back with padded keys. The offsets in use are compared to build an
 * event note and are written under the same keys.
 */
#include "survey/OffsetValues.h"

#include "hydro/SoundVelocity.h"
#include "platform/AnsiText.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace varnel {

namespace {

const QString kSection = QStringLiteral("ECHOSOUNDER_OFFSETS");

// Every message in this file goes through this choice between the English and the Turkish text.
QString Choose(bool turkish, const QString& english, const QString& turkishText) {
    return turkish ? turkishText : english;
}

// The text begins with a finite number, as "%lf" converts it.
bool BeginsWithNumber(const QString& text) {
    // At most one value is scanned, and only its leading number counts. So "1.5m" passes here and
    // is left to the strict conversion.
    double value = 0;
    return ScanDoubles(StringToAnsiStd(text), &value, 1, /*finiteOnly*/ true) == 1;
}

// The class library's strict conversion (EConvertError for anything but a number), the value
// taken as the double the text names.
double StrictDouble(const QString& text) {
    // This conversion comes first. For text that is not a number it raises the strict conversion
    // error rather than returning a value.
    const long double wide = StrToFloat(text);
    double value = 0;
    return TryStrToDouble(text.toStdString(), value) ? value : static_cast<double>(wide);
}

TOffsetsCheck Failed(TOffsetEdit focus, const QString& message) {
    return TOffsetsCheck{false, message, focus};
}

// The padded key as written: blanks to 13 characters ("SurveyLocation" is longer and stays as it is).
QString WrittenKey(const char* key) {
    // For example, "SV" is written followed by 11 blanks. leftJustified never truncates, so a
    // longer key is written unchanged.
    return QString::fromLatin1(key).leftJustified(13, QLatin1Char(' '));
}

} // namespace

// The five numeric edits are checked first, then the three names, so the first failing edit in
// window order gets the focus. The strict conversions run only after every numeric text has passed
// the leading-number check.
TOffsetsCheck CheckOffsets(const TOffsetTexts& t, bool turkish) {
    struct TCheck {
        const QString& text;
        TOffsetEdit edit;
        const char16_t* english;
        const char16_t* turkishText;
    };
    // Turns a table entry into its failure, with the message in the chosen language and the
    // entry's edit as the focus.
    const auto failed = [turkish](const TCheck& c) {
        return Failed(c.edit,
                      Choose(turkish, QString::fromUtf16(c.english), QString::fromUtf16(c.turkishText)));
    };
    const TCheck numbers[] = {
        {t.OffsetA, TOffsetEdit::OffsetA, u"Failed! Recheck offset A",
         u"Başarısız! A değerini yeniden kontrol ediniz."},
        {t.OffsetB, TOffsetEdit::OffsetB, u"Failed! Recheck offset B",
         u"Başarısız! B değerini yeniden kontrol ediniz."},
        {t.OffsetC, TOffsetEdit::OffsetC, u"Failed! Recheck offset C",
         u"Başarısız! C değerini yeniden kontrol ediniz."},
        {t.SV, TOffsetEdit::SV, u"Failed! Recheck SV value",
         u"Başarısız! SV/SH değerini yeniden kontrol ediniz."},
        {t.TideHt, TOffsetEdit::TideHt, u"Failed! Recheck tide height",
         u"Başarısız! Su kotunu kontrol ediniz."},
    };
    for (const TCheck& c : numbers)
        if (!BeginsWithNumber(c.text)) return failed(c);
    const TCheck names[] = {
        {t.Location, TOffsetEdit::Location, u"Failed! Location cannot be missing",
         u"Başarısız! Yer adı boş olamaz"},
        {t.SurveyBoat, TOffsetEdit::SurveyBoat, u"Failed! Name/type of survey boat cannot be missing",
         u"Başarısız! Ölçme aracının adı boş olamaz"},
        {t.Surveyor, TOffsetEdit::Surveyor, u"Failed! Name of surveyor cannot be missing",
         u"Başarısız! Öçen kişinin adı boş olamaz"},
    };
    for (const TCheck& c : names)
        if (c.text.isEmpty()) return failed(c);
    // Only A, B, C and SV are converted; the tide height passes with the leading-number check
    // alone.
    const double a = StrictDouble(t.OffsetA);
    const double b = StrictDouble(t.OffsetB);
    const double c = StrictDouble(t.OffsetC);
    const double sv = StrictDouble(t.SV);
    // Worked example: A 0.5, B 1.7 and C 1.2 give a gap of about 0 and pass. With B at 1.75 the
    // gap is 0.05, which exceeds 0.025, so the check fails with the focus on A. Because the test
    // is a negated <=, a NaN gap also fails.
    if (!(std::fabs(a + c - b) <= 0.025))
        return Failed(
            TOffsetEdit::OffsetA,
            Choose(turkish, QStringLiteral("Measurements contains error: A + C must be close enough to B."),
                   QStringLiteral("Ölçümlerde hata var: A + C toplamı B değerine yakın olması gerekir")));
    // A value outside kSondaraVelocityLimits fails with the focus on the SV edit.
    if (kSondaraVelocityLimits.Outside(sv))
        return Failed(TOffsetEdit::SV, Choose(turkish, QStringLiteral("Error in Sound Velocity (SV) value"),
                                              QStringLiteral("SV/SE değerinde hata var")));
    // A default-built TOffsetsCheck is a pass with an empty message.
    return TOffsetsCheck{};
}

QString OffsetsTimeFormatMessage(bool turkish) {
    return Choose(
        turkish,
        QStringLiteral("Time format does not fit requirements. The date and time fromat must be "
                       "YYYY-DD-MM HHmmssfff"),
        QStringLiteral("Tarih ve saat formatı gereksinimleri karşılamıyor. Bilgisayar tarih ve zaman "
                       "formatının YYYY-DD-MM HHmmssfff olduguna emin olunuz."));
}

QString SvpUsedText(bool turkish) {
    return Choose(turkish, QStringLiteral("Sound velocity profile used"),
                  QStringLiteral("Ses hızı profili kullanıldı"));
}

QByteArray OffsetsLogRecord(const TOffsetTexts& t, const QString& timeText, bool useSvp, bool turkish) {
    // Labels are padded with dots to this width so the "=" signs line up. In English, for example,
    // "Time" becomes "Time" followed by 30 dots. A label at or past the width keeps its full text.
    const int width = turkish ? 44 : 34;
    const struct {
        const char16_t* english;
        const char16_t* turkishText;
        QString value;
    } lines[] = {
        {u"Time", u"Zaman", timeText},
        {u"Survey Location", u"Yer", t.Location},
        {u"Survey Boat", u"Ölçme botu", t.SurveyBoat},
        {u"Transducer Draft (A)", u"Transduser su kesimi (A)", t.OffsetA},
        {u"Transducer - Antenna Offset (B)", u"Transduser ile GPS anteni arası mesafe (B)", t.OffsetB},
        {u"Antenna Height Above Water (C)", u"Sudan antene olan mesafe (C)", t.OffsetC},
        {u"Sound Velocity", u"Ses hızı", useSvp ? SvpUsedText(turkish) : t.SV},
        {u"Tide Height", u"Su kotu", t.TideHt},
        {u"Surveyor", u"Ölçen", t.Surveyor},
    };
    // The record opens with two line ends, so each appended record is set off from the one before
    // by a blank line. The function returns the converted bytes, not the QString.
    QString record = QStringLiteral("\r\n\r\n");
    record += Choose(turkish, QStringLiteral("Varnel Sondara - offsets essential for post processing"),
                     QStringLiteral("Varnel Sondara - veri işleme için gerekli değerler"));
    for (const auto& line : lines) {
        const QString label = QString::fromUtf16(turkish ? line.turkishText : line.english);
        record += QStringLiteral("\r\n") + label.leftJustified(width, QLatin1Char('.')) +
                  QStringLiteral("\t=") + line.value;
    }
    return StringToAnsi(record);
}

// No separator is added here, so LogFolder must already end with one.
QString OffsetsLogPath(const SessionPaths& paths, const QDate& date) {
    return paths.LogFolder + DateString(date) + QStringLiteral(" Offsets.log");
}

TAppendResult AppendOffsetsLog(const QString& fileName, const QByteArray& record) {
    return AppendWhole(fileName, record);
}

TOffsetTexts ReadOffsetsSettings(const TIniFile& ini) {
    // A missing key reads as an empty text, and OffsetsToShow treats an empty text as not stored.
    const auto read = [&](const char* key) {
        return ini.ReadString(kSection, QString::fromLatin1(key), QString());
    };
    TOffsetTexts t;
    t.OffsetA = read("Offset A");
    t.OffsetB = read("Offset B");
    t.OffsetC = read("Offset C");
    t.TideHt = read("Tide Height");
    t.SV = read("SV");
    t.Surveyor = read("Surveyor");
    t.SurveyBoat = read("SurveyBoat");
    t.Location = read("SurveyLocation");
    return t;
}

// Works field by field: a stored text that is not empty wins, and an empty one falls back to the
// text in use.
TOffsetTexts OffsetsToShow(const TOffsetTexts& stored, const TOffsetTexts& inUse) {
    const auto pick = [](const QString& s, const QString& used) { return s.isEmpty() ? used : s; };
    // The initializers follow the member order of TOffsetTexts, so SV comes before TideHt and
    // Location before SurveyBoat. Reordering either list breaks the mapping.
    return {pick(stored.OffsetA, inUse.OffsetA),       pick(stored.OffsetB, inUse.OffsetB),
            pick(stored.OffsetC, inUse.OffsetC),       pick(stored.SV, inUse.SV),
            pick(stored.TideHt, inUse.TideHt),         pick(stored.Location, inUse.Location),
            pick(stored.SurveyBoat, inUse.SurveyBoat), pick(stored.Surveyor, inUse.Surveyor)};
}

// The clock text is stored beside the offsets but has no field of its own in TOffsetTexts.
bool WriteOffsetsSettings(TIniFile& ini, const TOffsetTexts& t, const QString& timeText) {
    const std::pair<const char*, const QString&> keys[] = {
        {"Offset A", t.OffsetA},        {"Offset B", t.OffsetB},
        {"Offset C", t.OffsetC},        {"SV", t.SV},
        {"Tide Height", t.TideHt},      {"Time", timeText},
        {"Surveyor", t.Surveyor},       {"SurveyBoat", t.SurveyBoat},
        {"SurveyLocation", t.Location},
    };
    // Each key is written before it is and-ed with the running result, so every key is still
    // attempted after a failed one. written ends false if any single write failed.
    bool written = true;
    for (const auto& [key, value] : keys)
        written = ini.WriteString(kSection, WrittenKey(key), value) && written;
    return written;
}

namespace {

// The offsets in use with their captions, units and settings keys, in the window's order.
struct TInUseField {
    const char* Caption;
    const char* Unit;
    const char* Key;
    // A pointer to the TOffsetsInUse member, so one table drives both the note and the writes.
    std::optional<TOffsetInUse> TOffsetsInUse::*Member;
};
// B is not in this table. The entries' order is the order of the parts in the note.
constexpr TInUseField kInUseFields[] = {
    {"A", "m", "Offset A", &TOffsetsInUse::OffsetA},
    {"C", "m", "Offset C", &TOffsetsInUse::OffsetC},
    {"SV", "m/s", "SV", &TOffsetsInUse::SV},
    {"Tide Ht", "m", "Tide Height", &TOffsetsInUse::TideHt},
};

QString InUseText(const std::optional<TOffsetInUse>& offset, const char* unit) {
    // For example, a text " 0.9 " with unit m reads "0.9 m". An offset with no value reads "none".
    if (!offset) return QStringLiteral("none");
    return offset->Text.trimmed() + QLatin1Char(' ') + QString::fromLatin1(unit);
}

} // namespace

QString OffsetsInUseNote(const TOffsetsInUse& before, const TOffsetsInUse& now) {
    QStringList changes;
    for (const TInUseField& f : kInUseFields) {
        const std::optional<TOffsetInUse>& was = before.*f.Member;
        const std::optional<TOffsetInUse>& is = now.*f.Member;
        // A field is skipped when both sides are none, or both hold the same Value. A changed Text
        // with an equal Value gives no note. For example, C going from none to 1.2 gives "C 1.2 m"
        // with no "(was ...)".
        if (was.has_value() == is.has_value() && (!was || was->Value == is->Value)) continue;
        QString change = QString::fromLatin1(f.Caption) + QLatin1Char(' ') + InUseText(is, f.Unit);
        if (was) change += QStringLiteral(" (was ") + InUseText(was, f.Unit) + QLatin1Char(')');
        changes << change;
    }
    // When nothing changed, the result is an empty string rather than the bare prefix.
    return changes.isEmpty() ? QString()
                             : QStringLiteral("Offsets in use: ") + changes.join(QStringLiteral(", "));
}

bool WriteOffsetsInUse(TIniFile& ini, const TOffsetsInUse& inUse) {
    // Only offsets that hold a value are written. They use the same padded keys and the same
    // try-every-key accumulation as WriteOffsetsSettings.
    bool written = true;
    for (const TInUseField& f : kInUseFields)
        if (const std::optional<TOffsetInUse>& offset = inUse.*f.Member)
            written = ini.WriteString(kSection, WrittenKey(f.Key), offset->Text) && written;
    return written;
}

} // namespace varnel
