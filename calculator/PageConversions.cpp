#include "calculator/PageConversions.h"

#include "geodesy/AngleUnits.h"
#include "geodesy/Helmert.h"
#include "geodesy/OutputPrecisions.h"
#include "geodesy/TransverseMercator.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace varnel {

TChooserPair DatumChoosers(TPageConversion conversion) {
    switch (conversion) {
    case TPageConversion::GeographicToEcef:
    case TPageConversion::EcefToGeographic:
        return {1, 2};
    case TPageConversion::DatumForward:
        return {3, 4};
    case TPageConversion::DatumReverse:
        return {4, 3};
    case TPageConversion::GeographicToTm:
        return {5, 6};
    case TPageConversion::TmToGeographic:
        return {6, 5};
    case TPageConversion::EcefDatumForward:
        return {8, 7};
    case TPageConversion::EcefDatumReverse:
        return {7, 8};
    }
    return {0, 0};
}

TChooserPair EllipsoidChoosers() {
    return {6, 5};
}

bool IsTmConversion(TPageConversion conversion) {
    return conversion == TPageConversion::GeographicToTm || conversion == TPageConversion::TmToGeographic;
}

namespace {

// `sides` ellipsoids of a, f (and seven parameters each when `stride` is 9).
bool UsableDatums(const std::string& text, int sides, int stride) {
    long double v[18];
    if (ScanLongDoubles(text, v, sides * stride, true) != sides * stride) return false;
    for (int s = 0; s < sides; ++s)
        if (!(v[s * stride] > 0) || !(v[s * stride + 1] >= 0 && v[s * stride + 1] < 1)) return false;
    return true;
}

} // namespace

TParameterProblem CheckConversionTexts(TPageConversion conversion, const TConversionTexts& texts) {
    const bool tm = IsTmConversion(conversion);
    if (texts.datum.empty() || (tm && texts.ellipsoid.empty())) return TParameterProblem::NoDatum;
    if (!UsableDatums(texts.datum, 2, 9) || (tm && !UsableDatums(texts.ellipsoid, 1, 2)))
        return TParameterProblem::BadDatum;
    long double p[5];
    if (tm && (ScanLongDoubles(texts.tm, p, 5, true) != 5 || !(p[2] > 0))) return TParameterProblem::BadTm;
    return TParameterProblem::None;
}

QString ParameterProblemText(TPageConversion conversion, TParameterProblem problem) {
    switch (problem) {
    case TParameterProblem::NoDatum:
        return QStringLiteral("No datum selected for \"%1\": click its datum names to choose the datums.")
            .arg(PageCaption(conversion));
    case TParameterProblem::BadDatum:
        return QStringLiteral("Cannot convert: the datum parameters are not usable.");
    case TParameterProblem::BadTm:
        return QStringLiteral("Cannot convert: the TM parameters are not usable.");
    case TParameterProblem::None:
        break;
    }
    return {};
}

QString PageCaption(TPageConversion conversion) {
    switch (conversion) {
    case TPageConversion::GeographicToEcef:
    case TPageConversion::EcefToGeographic:
        return QStringLiteral("ECEF Trans");
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse:
        return QStringLiteral("Datum Trans");
    case TPageConversion::GeographicToTm:
    case TPageConversion::TmToGeographic:
        return QStringLiteral("TM/UTM/GK Trans");
    case TPageConversion::EcefDatumForward:
    case TPageConversion::EcefDatumReverse:
        return QStringLiteral("3-D Coordinates Trans");
    }
    return {};
}

int ResultCount(TPageConversion conversion) {
    return IsTmConversion(conversion) ? 2 : 3;
}

bool ResultIsAngle(TPageConversion conversion, int i) {
    switch (conversion) {
    case TPageConversion::EcefToGeographic:
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse:
        return i < 2;
    case TPageConversion::TmToGeographic:
        return true;
    default:
        return false;
    }
}

namespace {

// A cell's text as the routines read it: ASCII as it stands, other text as UTF-8.
void AppendNarrow(std::string& out, const QString& text) {
    const size_t start = out.size();
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    out.resize(start + static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= 0x80) {
            out.resize(start);
            out += text.toStdString();
            return;
        }
        out[start + static_cast<size_t>(i)] = static_cast<char>(c);
    }
}

// FloatToStr(ParseDms(text)) appended to `out`; `cell` holds the narrowed text.
void AppendAngle(std::string& out, const QString& text, std::string& cell) {
    cell.clear();
    AppendNarrow(cell, text);
    AppendFloatToStrF(out, ParseDms(cell), TFloatFormat::ffGeneral, 15, 0);
}

// The white space that separates numbers: \\s in ASCII text.
bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A word TryStrToFloat reads as a finite number. Sign, digits and one point without an exponent
// are decided here: with fewer digits than the range of a long double has, they are finite.
bool IsFiniteNumberWord(std::string_view word) {
    constexpr size_t kPlainDigits = 4000;
    size_t i = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    size_t digits = 0;
    bool point = false;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (i == word.size() && digits > 0 && word.size() <= kPlainDigits) return true;
    long double v = 0;
    return TryStrToFloat(word, v) && std::isfinite(v);
}

// Appends the text to `out` when its words between runs of white space are all finite numbers,
// counting them into `tokens`; false (out unchanged) when one is not.
bool AppendNumberWords(std::string& out, const QString& text, int& tokens) {
    // ASCII text is split here; other text by the regular expression, which knows Unicode spaces.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        const size_t start = out.size();
        AppendNarrow(out, text);
        const std::string_view narrow = std::string_view(out).substr(start);
        size_t i = 0;
        while (i < narrow.size()) {
            while (i < narrow.size() && IsAsciiSpace(narrow[i]))
                ++i;
            const size_t begin = i;
            while (i < narrow.size() && !IsAsciiSpace(narrow[i]))
                ++i;
            if (i == begin) break;
            if (!IsFiniteNumberWord(narrow.substr(begin, i - begin))) {
                out.resize(start);
                return false;
            }
            ++tokens;
        }
        return true;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& token : text.split(blanks, Qt::SkipEmptyParts)) {
        long double v = 0;
        if (!TryStrToFloat(token.toStdString(), v) || !std::isfinite(v)) return false;
        ++tokens;
    }
    out += text.toStdString();
    return true;
}

// The texts joined by blanks into `out` (none before a text while `out` is empty) when together
// they are exactly `count` finite numbers; else `out` is left empty.
void AppendExactNumbers(std::string& out, std::initializer_list<const QString*> texts, int count) {
    out.clear();
    int tokens = 0;
    for (const QString* t : texts) {
        if (!out.empty()) out += ' ';
        if (!AppendNumberWords(out, *t, tokens)) {
            out.clear();
            return;
        }
    }
    if (tokens != count) out.clear();
}

// The cell's text set to an ASCII text, in the cell's own buffer when it has one large enough.
void SetAsciiText(QString& cell, const std::string& text) {
    const qsizetype n = static_cast<qsizetype>(text.size());
    cell.resize(n);
    QChar* chars = cell.data();
    for (qsizetype i = 0; i < n; ++i)
        chars[i] = QLatin1Char(text[static_cast<size_t>(i)]);
}

// InputText written into `out` (cleared first); `cell` is room for one narrowed cell.
void BuildInputText(std::string& out, std::string& cell, TPageConversion conversion, const QString& c1,
                    const QString& c2, const QString& c3) {
    out.clear();
    switch (conversion) {
    case TPageConversion::GeographicToEcef:
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse:
    case TPageConversion::GeographicToTm:
        AppendAngle(out, c1, cell);
        out += ' ';
        AppendAngle(out, c2, cell);
        if (conversion != TPageConversion::GeographicToTm) {
            out += ' ';
            AppendNarrow(out, c3);
        }
        return;
    case TPageConversion::TmToGeographic:
        return AppendExactNumbers(out, {&c1, &c2}, 2);
    case TPageConversion::EcefToGeographic:
    case TPageConversion::EcefDatumForward:
    case TPageConversion::EcefDatumReverse:
        return AppendExactNumbers(out, {&c1, &c2, &c3}, 3);
    }
}

} // namespace

std::string InputText(TPageConversion conversion, const QString& c1, const QString& c2, const QString& c3) {
    std::string text, cell;
    BuildInputText(text, cell, conversion, c1, c2, c3);
    return text;
}

TPageConverter::TPageConverter(TPageConversion conversion, const TConversionTexts& texts)
    : conversion_(conversion), shift_(TDatumShift::Read(texts.datum)) {
    if (IsTmConversion(conversion)) tm_ = TTmProjection::Read(texts.tm, texts.ellipsoid);
}

bool TPageConverter::Convert(const std::string& input, const OutputPrecisions& precisions,
                             std::array<long double, 3>& values) const {
    if (input.empty()) return false;
    // The decimals are read where the text routines read them: once the geodetic step found a point.
    GeodeticRadians g;
    long double v[3] = {0, 0, 0};
    switch (conversion_) {
    case TPageConversion::GeographicToTm: {
        // The point's text followed by the height 0: a height of its own is taken.
        double point[3];
        withHeight_.assign(input).append(" 0");
        if (ScanDoubles(withHeight_, point, 3, true) < 3 || !shift_ || !shift_->Forward(point, g, false))
            return false;
        const TRounding rounding = TRounding::FixedText(precisions);
        long double angles[2], read[2], grid[2], gridRead[2];
        if (!rounding.Geodetic(g, angles) || !rounding.AngleAsGeneralText(angles[0], read[0]) ||
            !rounding.AngleAsGeneralText(angles[1], read[1]) || !tm_ ||
            !tm_->Forward(read[0], read[1], grid[0], grid[1]) ||
            !TRounding::GeneralText().Distances(grid, gridRead))
            return false;
        v[0] = gridRead[0], v[1] = gridRead[1];
        break;
    }
    case TPageConversion::TmToGeographic: {
        long double grid[2];
        if (ScanLongDoubles(input, grid, 2, true) != 2 || !tm_ || !shift_ ||
            !UnprojectAndShift(*tm_, *shift_, grid, g))
            return false;
        const TRounding rounding = TRounding::FixedText(precisions);
        long double angles[2];
        if (!rounding.Geodetic(g, angles) || !rounding.AngleAsGeneralText(angles[0], v[0]) ||
            !rounding.AngleAsGeneralText(angles[1], v[1]))
            return false;
        break;
    }
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse: {
        double point[3];
        if (ScanDoubles(input, point, 3, true) < 3 || !shift_ || !shift_->Forward(point, g)) return false;
        if (!TRounding::FixedText(precisions).Geodetic(g, v)) return false;
        break;
    }
    case TPageConversion::EcefToGeographic: {
        long double xyz[3];
        if (!shift_ || !shift_->ReverseXyz(input, TRounding::GeneralText(), xyz) ||
            !shift_->ReverseEllipsoid().Reverse(xyz[0], xyz[1], xyz[2], g) ||
            !TRounding::FixedText(precisions).Geodetic(g, v))
            return false;
        break;
    }
    case TPageConversion::GeographicToEcef: {
        double point[3];
        if (ScanDoubles(input, point, 3, true) < 3 || !shift_ ||
            !shift_->ForwardXyz(point, TRounding::GeneralText(), v))
            return false;
        break;
    }
    case TPageConversion::EcefDatumForward:
    case TPageConversion::EcefDatumReverse:
        if (!shift_ || !shift_->ReverseXyz(input, TRounding::GeneralText(), v)) return false;
        break;
    }
    values = {v[0], v[1], v[2]};
    return true;
}

bool ConvertPoint(TPageConversion conversion, const std::string& input, const TConversionTexts& texts,
                  const OutputPrecisions& precisions, std::array<long double, 3>& values) {
    return TPageConverter(conversion, texts).Convert(input, precisions, values);
}

namespace {

// The double ScanDoubles reads from a number's fixed text as `readBack` writes an angle (`angle`)
// or a distance. A number read from a plain decimal text D with at most that many places
// (`textDecimals`, -1: unknown) lies within 2^-53 |D| of D; where the fixed text holds at most 15
// digits that is below a tenth of its last unit, so the text is D's own and reads as the number
// again ("0.000" without a sign).
bool InputNumber(double number, int textDecimals, const TRounding& readBack, bool angle, double& out) {
    static constexpr double kLimits[] = {1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8,
                                         1e7,  1e6,  1e5,  1e4,  1e3,  1e2,  1e1, 1e0};
    const int decimals = angle ? readBack.DegreeDecimals() : readBack.DistanceDecimals();
    if (textDecimals >= 0 && textDecimals <= decimals && decimals <= 15 &&
        std::fabs(number) < kLimits[decimals]) {
        out = number == 0 ? 0 : number;
        return true;
    }
    return angle ? readBack.Angle(number, out) : readBack.Distance(number, out);
}

} // namespace

bool TPageConverter::ConvertNumbers(const double (&numbers)[3], const TRounding& written,
                                    std::array<long double, 3>& values, const int* textDecimals) const {
    const bool tm = IsTmConversion(conversion_);
    if (!shift_ || (tm && !tm_)) return false;
    const int deg = written.DegreeDecimals(), dist = written.DistanceDecimals();
    const TRounding readBack = TRounding::FixedText(deg, dist);
    const int places[3] = {textDecimals ? textDecimals[0] : -1, textDecimals ? textDecimals[1] : -1,
                           textDecimals ? textDecimals[2] : -1};
    // The input text's numbers as the routine reads them: angles with the degree decimals, the
    // rest with the distance decimals.
    const bool geographic =
        conversion_ == TPageConversion::GeographicToTm || conversion_ == TPageConversion::DatumForward ||
        conversion_ == TPageConversion::DatumReverse || conversion_ == TPageConversion::GeographicToEcef;
    double p[3] = {0, 0, 0};
    const int count = tm ? 2 : 3;
    // TmInverse reads its point as extended values.
    if (conversion_ != TPageConversion::TmToGeographic)
        for (int i = 0; i < count; ++i)
            if (!InputNumber(numbers[i], places[i], readBack, geographic && i < 2, p[i])) return false;
    long double out[3] = {0, 0, 0};
    switch (conversion_) {
    case TPageConversion::GeographicToTm: {
        long double grid[2], gridRead[2];
        if (!ShiftAndProject(*shift_, *tm_, p, readBack, grid) ||
            !TRounding::GeneralText().Distances(grid, gridRead))
            return false;
        out[0] = gridRead[0], out[1] = gridRead[1];
        break;
    }
    case TPageConversion::TmToGeographic: {
        long double grid[2], angles[2];
        if (!readBack.Distance(numbers[0], grid[0]) || !readBack.Distance(numbers[1], grid[1])) return false;
        // Up to 12 decimals an angle's fixed text holds at most 15 significant digits: its general
        // form is the text itself, and the read-back gives the number whose text it is.
        if (deg >= 0 && deg <= 12) {
            if (!UnprojectAndShift(*tm_, *shift_, grid, written, angles)) return false;
            out[0] = angles[0], out[1] = angles[1];
        } else if (!UnprojectAndShift(*tm_, *shift_, grid, readBack, angles) ||
                   !readBack.AngleAsGeneralText(angles[0], out[0]) ||
                   !readBack.AngleAsGeneralText(angles[1], out[1])) {
            return false;
        }
        break;
    }
    case TPageConversion::DatumForward:
    case TPageConversion::DatumReverse:
        if (!shift_->Forward(p, written, out)) return false;
        break;
    case TPageConversion::GeographicToEcef:
        if (!shift_->ForwardXyz(p, TRounding::GeneralText(), out)) return false;
        break;
    case TPageConversion::EcefToGeographic:
        if (!shift_->Reverse(p, written, out)) return false;
        break;
    case TPageConversion::EcefDatumForward:
    case TPageConversion::EcefDatumReverse:
        if (!shift_->ReverseXyz(p, TRounding::GeneralText(), out)) return false;
        break;
    }
    values = {out[0], out[1], out[2]};
    return true;
}

std::array<QString, 3> ResultTexts(TPageConversion conversion, const std::array<long double, 3>& values,
                                   const OutputPrecisions& precisions) {
    const int deg = DegreeDecimals(precisions);
    const int dist = DistanceDecimals(precisions);
    std::array<QString, 3> out;
    for (int i = 0; i < ResultCount(conversion); ++i)
        out[i] =
            QString::fromStdString(FloatToStrFixed(values[i], ResultIsAngle(conversion, i) ? deg : dist));
    return out;
}

bool ConvertFields(TPageConversion conversion, const std::array<QString, 3>& source,
                   const TConversionTexts& texts, const OutputPrecisions& precisions,
                   std::array<QString, 3>& target) {
    std::array<long double, 3> values{};
    if (!ConvertPoint(conversion, InputText(conversion, source[0], source[1], source[2]), texts, precisions,
                      values))
        return false;
    const std::array<QString, 3> out = ResultTexts(conversion, values, precisions);
    for (int i = 0; i < ResultCount(conversion); ++i)
        target[i] = out[i];
    return true;
}

bool FailureEmptiesTarget(TPageConversion conversion, const std::array<QString, 3>& source) {
    return conversion == TPageConversion::GeographicToTm ||
           (conversion == TPageConversion::TmToGeographic &&
            !InputText(conversion, source[0], source[1], source[2]).empty());
}

bool ConvertGrid(TPageConversion conversion, const std::vector<TGridRow>& source,
                 const TConversionTexts& texts, const OutputPrecisions& precisions,
                 std::vector<TGridRow>& target, const std::function<void(long long)>& progress) {
    if (conversion == TPageConversion::TmToGeographic)
        for (const TGridRow& row : source)
            if (row[1].isEmpty() || row[2].isEmpty()) {
                target.clear();
                return false;
            }
    const int deg = DegreeDecimals(precisions);
    const int dist = DistanceDecimals(precisions);
    const bool tm = IsTmConversion(conversion);
    const int count = ResultCount(conversion);
    const long long n = static_cast<long long>(source.size()) + 1; // with the header row
    const long long step = n / 100 + 1;
    // Rows the target holds already are written over, each cell in its own buffer where it has one.
    target.resize(source.size());
    std::string text;  // each result's text, written into one buffer
    std::string input; // each row's input text
    std::string cell;
    const TPageConverter converter(conversion, texts);
    for (size_t r = 0; r < source.size(); ++r) {
        const long long i = static_cast<long long>(r) + 1;
        if (progress && i % step == 0) progress(i);
        const TGridRow& row = source[r];
        TGridRow& out = target[r];
        BuildInputText(input, cell, conversion, row[1], row[2], row[3]);
        std::array<long double, 3> v{};
        if ((conversion == TPageConversion::GeographicToTm && input == "0 0") ||
            !converter.Convert(input, precisions, v)) {
            out = TGridRow{};
            continue;
        }
        out[0] = row[0];
        for (int c = 0; c < count; ++c) {
            text.clear();
            AppendFloatToStrFixed(text, v[c], ResultIsAngle(conversion, c) ? deg : dist);
            SetAsciiText(out[c + 1], text);
        }
        if (tm) out[3] = row[3];
    }
    return true;
}

} // namespace varnel
