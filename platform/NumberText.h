// Number texts independent of the process locale: the run-time library's "general" and "fixed"
// forms for writing, the C scanner's "%Lf"/"%lf" grammar for reading, and the text-to-number
// conversions that raise EConvertError.
#pragma once

#include <string>
#include <string_view>

class QString;

namespace varnel {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed };

// General form: the shortest text of at most 15 significant digits, no trailing zeros, no decimal
// point for whole numbers, exponent form ("1E-6", "1.5E20") below 0.00001 or above 15 integer
// digits. No minus sign when every printed digit is zero; "NAN", "INF", "-INF".
std::string FloatToStr(long double value);

// The run-time library's FloatToStrF. precision is capped at 18 significant digits (extended).
//  ffGeneral: as FloatToStr with `precision` digits; `digits` is the minimum exponent width.
//  ffExponent: "d.dddE+dd" with `precision` significant digits and at least `digits` exponent digits.
//  ffFixed: `digits` decimals (0..18), at least one digit before the point; values with more than
//  `precision` integer digits are written in exponent form.
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);

// Fixed form with precision 20, as the geodetic texts write it: `digits` decimals, 18 significant
// digits at most (the digits beyond are written as zeros).
inline std::string FloatToStrFixed(long double value, int digits) {
    return FloatToStrF(value, TFloatFormat::ffFixed, 20, digits);
}

// A value shown or written with `decimals` decimals: FloatToStrF's fixed form with `precision`, so
// exponent form past that many integer digits.
inline std::string FixedText(long double value, int decimals, int precision = 15) {
    return FloatToStrF(value, TFloatFormat::ffFixed, precision, decimals);
}
// The same as a QString, for labels and messages.
QString FixedQText(long double value, int decimals, int precision = 15);

// FloatToStrF's and FloatToStrFixed's texts appended to `out`, with no text of their own.
void AppendFloatToStrF(std::string& out, long double value, TFloatFormat format, int precision, int digits);
inline void AppendFloatToStrFixed(std::string& out, long double value, int digits) {
    AppendFloatToStrF(out, value, TFloatFormat::ffFixed, 20, digits);
}

// The C library's "%.*f" of a double, independent of the locale, appended to `out`: fixed
// notation with exactly `decimals` decimals, '.' as the point, never an exponent (drawing and
// exchange files use it; unlike FloatToStrF it is not capped at 18 significant digits).
void AppendFixedC(std::string& out, double value, int decimals);

// Reads up to `count` numbers from the start of `text` as sscanf with "%Lf%Lf..." would: each
// conversion skips white space, then takes the longest number prefix (decimal or hexadecimal,
// "inf", "nan"); reading stops at the first conversion that fails. Returns how many were read.
// With finiteOnly, a non-finite number counts as a failed conversion.
int ScanLongDoubles(std::string_view text, long double* out, int count, bool finiteOnly = false);

// The same with "%lf": each number is read as a 64-bit double.
int ScanDoubles(std::string_view text, double* out, int count, bool finiteOnly = false);

// ScanDoubles on text from `from` to its end where that holds at most `count` plain decimals (a sign,
// digits with at most one point, an exponent) between white space and nothing else, and each is
// read without the C library: how many. -1 for any other text (more numbers, other words,
// hexadecimal, "inf", many digits, a NUL), which the caller reads with ScanDoubles. `decimals`, where
// given, gets each number's places after the point (less its exponent, at least 0): the number's
// text is a multiple of 10^-decimals.
int ScanPlainDoubles(const std::string& text, size_t from, double* out, int count, int* decimals = nullptr);

// The number that ScanDoubles (ScanLongDoubles) reads from FloatToStr(value), found without the
// text: for a pipeline that passes its numbers on through general-form text. False where that
// text is not read as a finite number (NAN, INF, or beyond the range of a double).
bool ReadBackGeneral(long double value, double& out);
bool ReadBackGeneral(long double value, long double& out);

// The number ScanLongDoubles reads from FloatToStrFixed(value, decimals), found without the text
// where that is exact; false where the text is not read as a finite number.
bool ReadBackFixed(long double value, int decimals, long double& out);
// The number ScanDoubles reads from that text.
bool ReadBackFixed(long double value, int decimals, double& out);

// ReadBackGeneral(read, out) for a number `read` that ScanLongDoubles read from a fixed-form text
// with `decimals` decimals (ReadBackFixed's): the number itself, without its text, where that text
// holds at most 15 significant digits.
bool ReadBackGeneralOfFixed(long double read, int decimals, long double& out);

// A number whose FloatToStrFixed text with `decimals` decimals is the text of the number ReadBackFixed
// gives, for a result that is only written: `value` itself where that text holds at most 16
// digits, else ReadBackFixed's number. False where ReadBackFixed is false.
bool FixedWrittenValue(long double value, int decimals, long double& out);

// Text-to-number conversions of the class library. Blanks around the number are ignored; '.' is
// the decimal separator whatever the locale. A text that is not a number throws EConvertError
// ("'abc' is not a valid floating point value" / "'abc' is not a valid integer value").
long double StrToFloat(std::string_view text);
long double StrToFloat(const QString& text);
int StrToInt(std::string_view text);
int StrToInt(const QString& text);

// Non-throwing forms: false (or the default) when the text is not a number.
bool TryStrToFloat(std::string_view text, long double& value);
bool TryStrToInt(std::string_view text, int& value);
// The same text read straight into a double (correctly rounded, not through long double): false when
// the text is not a number or its double is not finite (1e400).
bool TryStrToDouble(std::string_view text, double& value);
long double StrToFloatDef(std::string_view text, long double def);
int StrToIntDef(std::string_view text, int def);

// The class library's text-to-boolean conversion: "True"/"False" in any case, or an integer (0 is
// false). Throws EConvertError ("'x' is not a valid boolean value") for anything else.
bool StrToBool(const QString& text);

} // namespace varnel
