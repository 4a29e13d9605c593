/*
 * Converts coordinate files line by line for the calculator's file buttons. A table of members
 * maps each button handler to an input kind, a page conversion or fitted transform, and its dialog
 * texts. ReadBatchLines splits a file into lines and counts the ones that are too long;
 * ParseBatchLine turns each line into a TBatchPoint, and both the preview and the writer read
 * through this pair. ConvertBatchFile and ConvertBatchToDevice first run BatchUsable, so failing
 * parameters or an unopenable input stop the run before any output is written. The writer then
 * emits CR LF lines in fixed form, and the skip counters in TBatchResult feed BatchResultText.
 */
#include "calculator/BatchConversion.h"
#include "platform/SaveFile.h"

#include "calculator/CoordinateFiles.h"

#include "geodesy/OutputPrecisions.h"
#include "platform/NumberText.h"
#include "platform/Pi.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace varnel {

// The fields of each member are, in order: handler, a name string, input kind, page conversion,
// fitted transform, open caption, question and save caption. The fitted members carry
// GeographicToEcef, but BatchUsable does not check conversion texts for them and their points go
// through the fit instead.
const std::vector<TBatchMember>& BatchMembers() {
    using C = TPageConversion;
    using F = TFittedTransform;
    using I = TBatchInput;
    // These captions are rebuilt on every call but are read only by the static initialiser below,
    // which runs once.
    const QString geo = QStringLiteral("Open Geographic Coordinate File");
    const QString ecef = QStringLiteral("Open ECEF Coordinate File");
    const QString utm = QStringLiteral("Open UTM Coordinate File");
    const QString saveGeo = QStringLiteral("Save Output Geographic File");
    const QString saveEcef = QStringLiteral("Save Output ECEF File");
    const QString saveXy = QStringLiteral("Save Output Coordinate File");
    // A function-local static, built on the first call; every later call returns the same vector,
    // so pointers from FindBatchMember stay valid.
    static const std::vector<TBatchMember> members{
        {"sGeoFileOpenClick", "utmDMS", I::Geographic, C::GeographicToTm, F::None, geo,
         "Convert directly to UTM file?", "Save Output UTM File"},
        {"sUTMFileOpenClick", "utmEN", I::Planar, C::TmToGeographic, F::None, utm,
         "Convert directly to Geographic file?", saveGeo},
        {"sGeoFileOpen1Click", "datumTrGrid1", I::Geographic, C::DatumForward, F::None, geo,
         "Convert directly to Geographic file (forward datum transformation)?", saveGeo},
        {"sGeoFileOpen2Click", "datumTrGrid2", I::Geographic, C::DatumReverse, F::None, geo,
         "Convert directly to Geographic file (reverse datum transformation)?", saveGeo},
        {"sGeoFileOpen3Click", "ecefDMSgrd", I::Geographic, C::GeographicToEcef, F::None, geo,
         "Convert directly to ECEF file?", saveEcef},
        {"bECEFFileOpen1Click", "grdEcef2", I::Ecef, C::EcefDatumForward, F::None, ecef,
         "Convert directly to ECEF file (forward transformation)?", saveEcef},
        {"bECEFFileOpen2Click", "grdEcef3", I::Ecef, C::EcefDatumReverse, F::None, ecef,
         "Convert directly to ECEF file (reverse transformation)?", saveEcef},
        {"bECEFFileOpenClick", "ecefECEFgrd", I::Ecef, C::EcefToGeographic, F::None, ecef,
         "Convert directly to Geographic file?", saveGeo},
        {"sUTMFileOpen1Click", "affInput", I::Planar, C::GeographicToEcef, F::AffineForward, utm,
         "Convert directly using affine transformation (forward)?", saveXy},
        {"sUTMFileOpen2Click", "affOutput", I::Planar, C::GeographicToEcef, F::AffineReverse, utm,
         "Convert directly using affine transformation (reverse)?", saveXy},
        {"sUTMFileOpen3Click", "SimilSourGrd", I::Planar, C::GeographicToEcef, F::SimilarityForward, utm,
         "Convert directly using similarity transformation (forward)?", saveXy},
        {"sUTMFileOpen4Click", "SimilTargGrd", I::Planar, C::GeographicToEcef, F::SimilarityReverse, utm,
         "Convert directly using similarity transformation (reverse)?", saveXy},
    };
    return members;
}

// A linear search over the twelve members by exact handler name; returns null when none matches.
const TBatchMember* FindBatchMember(const QString& handler) {
    for (const TBatchMember& m : BatchMembers())
        if (handler == QLatin1String(m.handler)) return &m;
    return nullptr;
}

// The sign comes from the degree part, including -0, so the minutes and seconds move away from
// zero. For example, (-12, 30, 0) gives -12.5 and (-0, 30, 0) gives -0.5, because signbit is true
// for -0.0.
double AngleFromParts(double d, double m, double s) {
    return std::signbit(d) ? d - m / 60 - s / 3600 : d + m / 60 + s / 3600;
}

namespace {

// The C locale's whitespace set; only these characters end the name token.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "%s" then up to `count` "%lf": the fields converted (-1 for a blank line). `decimals` gets the
// numbers' places after the point where a line of plain decimals is read without the C library,
// else -1.
int ScanNamed(const std::string& line, std::string& name, double* v, int count, int* decimals) {
    size_t i = 0;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    // A blank or whitespace-only line returns -1, which callers treat as no point.
    if (i == line.size()) return -1;
    size_t e = i;
    while (e < line.size() && !IsSpace(line[e]))
        ++e;
    name.assign(line, i, e - i);
    // A negative result from the plain reader sends the line to ScanDoubles, which reports no
    // decimals. The return value counts the name, so a name followed by three numbers gives 4.
    const int plain = ScanPlainDoubles(line, e, v, count, decimals);
    if (plain >= 0) return 1 + plain;
    std::fill(decimals, decimals + count, -1);
    return 1 + ScanDoubles(std::string_view(line).substr(e), v, count);
}

} // namespace

// Geographic lines hold two angles, each as 1, 2 or 3 parts, plus a height: 3, 5 or 7 numbers. The
// other inputs take three values, or two on planar input. Returns nullopt for blank lines and for
// lines of any other shape.
std::optional<TBatchPoint> ParseBatchLine(TBatchInput input, const std::string& line) {
    TBatchPoint p;
    double v[7];
    int decimals[7];
    std::string name;
    const int named = ScanNamed(line, name, v, input == TBatchInput::Geographic ? 7 : 3, decimals);
    if (named < 0) return std::nullopt;
    auto setName = [&] {
        p.hasName = true;
        p.name = name;
    };
    if (input == TBatchInput::Geographic) {
        int numbers = 0;
        // Eight, six or four fields mean a name followed by 7, 5 or 3 numbers. Otherwise the whole
        // line is rescanned as numbers, with no name and no decimals recorded.
        if (named == 8 || named == 6 || named == 4) {
            setName();
            numbers = named - 1;
        } else {
            numbers = ScanDoubles(line, v, 7);
            if (numbers != 7 && numbers != 5 && numbers != 3) return std::nullopt;
        }
        // (7-1)/2 = 3 parts (D M S), (5-1)/2 = 2 (D M), (3-1)/2 = 1 (decimal degrees). For
        // example, "P1 52 30 0 4 15 0 12.5" gives per 3, v[0] = 52.5, v[1] = 4.25 and height 12.5.
        const int per = (numbers - 1) / 2; // values per angle
        p.form = per;
        for (int a = 0; a < 2; ++a) {
            for (int k = 0; k < per; ++k)
                p.parts[a][k] = v[a * per + k];
            p.v[a] = AngleFromParts(p.parts[a][0], per > 1 ? p.parts[a][1] : 0, per > 2 ? p.parts[a][2] : 0);
        }
        p.v[2] = v[numbers - 1];
        if (p.hasName) { // the values read after the name
            // Angle decimals are copied only when each angle is a single number; the height's
            // decimals come from the last number read.
            if (per == 1) p.decimals[0] = decimals[0], p.decimals[1] = decimals[1];
            p.decimals[2] = decimals[numbers - 1];
        }
        return p;
    }
    // Planar and ECEF: a name and three values.
    if (named == 4) {
        setName();
        std::copy(v, v + 3, p.v);
        std::copy(decimals, decimals + 3, p.decimals);
        return p;
    }
    // Three fields are either three bare numbers or a name and two numbers. The bare reading is
    // tried first and keeps the height. ECEF needs three values, so a name with two is rejected.
    // Planar input takes it as a named point without height.
    if (named == 3) {
        if (ScanDoubles(line, p.v, 3) == 3) return p;
        if (input == TBatchInput::Ecef) return std::nullopt;
        setName();
        p.v[0] = v[0];
        p.v[1] = v[1];
        p.hasHeight = false;
        return p;
    }
    // Two bare planar numbers, e.g. "100 200", scan as name "100" plus one number; the rescan
    // reads both values, with no name and no height.
    if (named == 2 && input == TBatchInput::Planar && ScanDoubles(line, p.v, 2) == 2) {
        p.hasHeight = false;
        return p;
    }
    return std::nullopt;
}

namespace {

// unique_ptr never calls its deleter on null, so a failed fopen needs no special case.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Unbuffered: the line reader reads whole blocks straight into its own buffer. Paths are used as given.
FilePtr OpenInput(const QString& path) {
    // encodeName turns the path into the local 8-bit file-name encoding that fopen expects.
    FilePtr f(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (f) std::setvbuf(f.get(), nullptr, _IONBF, 0);
    return f;
}

} // namespace

// Hands each line to `line` in a reused string that the callback may change. Lines longer than
// kBatchLineLength are counted in longLines instead of being passed on. Returns false only when
// the file cannot be opened; a failed read ends the loop like end of file.
bool ReadBatchLines(const QString& path, long long& longLines,
                    const std::function<void(std::string&)>& line) {
    FilePtr f = OpenInput(path);
    if (!f) return false;
    constexpr std::size_t kBlock = 65536;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    char* const data = block.get();
    std::size_t begin = 0, end = 0; // the bytes not yet taken
    bool skipping = false;          // inside a line already known to be too long
    bool atEnd = false;
    std::string text;
    // One line without its LF: its length leaves out a CR at its end; a NUL ends the text passed on.
    const auto take = [&](const char* p, std::size_t n) {
        // A line of exactly kBatchLineLength characters followed by a CR still passes.
        if ((n > 0 && p[n - 1] == '\r' ? n - 1 : n) > kBatchLineLength) {
            ++longLines;
            return;
        }
        text.assign(p, ::strnlen(p, n));
        // Every trailing CR is removed, not only one.
        while (!text.empty() && text.back() == '\r')
            text.pop_back();
        line(text);
    };
    for (;;) {
        if (const void* lf = std::memchr(data + begin, '\n', end - begin)) {
            const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lf) - (data + begin));
            if (skipping)
                ++longLines;
            else
                take(data + begin, n);
            // The LF ends a line that was being skipped, so that line is counted once and reading
            // resumes normally.
            skipping = false;
            begin += n + 1;
            continue;
        }
        // The last piece without an LF is taken when it is not empty; a file ending in LF
        // therefore adds no empty line.
        if (atEnd) {
            if (skipping)
                ++longLines;
            else if (begin < end)
                take(data + begin, end - begin);
            return true;
        }
        // More than a line and its CR without a line end: too long whatever follows.
        if (skipping || end - begin > kBatchLineLength + 1) {
            skipping = true;
            begin = end = 0;
        } else {
            // The unfinished line is moved to the front so the next fread appends its rest
            // directly after it.
            std::memmove(data, data + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        // fread fills the free part of the block. Zero bytes, at end of file or on error, set
        // atEnd, and the loop runs once more to hand on the remaining tail.
        const std::size_t got = std::fread(data + end, 1, kBlock - end, f.get());
        atEnd = got == 0;
        end += got;
    }
}

bool ReadBatchLines(const QString& path, const std::function<void(std::string&)>& line) {
    long long longLines = 0;
    return ReadBatchLines(path, longLines, line);
}

// The same counter collects both the passed lines and the long lines, so blank and unparseable
// lines are counted too. Returns -1 when the file cannot be opened.
long long CountBatchLines(const QString& path) {
    long long n = 0;
    if (!ReadBatchLines(path, n, [&](std::string&) { ++n; })) return -1;
    return n;
}

namespace {

// The preview's numbers in the fixed form the batch writes (FloatToStrFixed's 20 digits).
constexpr int kPreviewPrecision = 20;

// A degree part without decimals that keeps the sign of "-0".
QString Degrees(double d) {
    // With 0 decimals, a value such as -0.0 or -0.4 may print without a sign; the minus is
    // restored so that "-0 30" keeps its hemisphere.
    const QString t = FixedQText(d, 0, kPreviewPrecision);
    return std::signbit(d) && !t.startsWith(QLatin1Char('-')) ? QStringLiteral("-") + t : t;
}

// Writes the angle back in the form it was read (D M S, D M or decimal degrees), with `deg`
// decimals on the last part only and 0 on the others.
QString AngleInOwnForm(const TBatchPoint& p, int a, int deg) {
    const double* parts = p.parts[a];
    switch (p.form) {
    case 3:
        return Degrees(parts[0]) + ' ' + FixedQText(parts[1], 0, kPreviewPrecision) + ' ' +
               FixedQText(parts[2], deg, kPreviewPrecision);
    case 2:
        return Degrees(parts[0]) + ' ' + FixedQText(parts[1], deg, kPreviewPrecision);
    default:
        return FixedQText(parts[0], deg, kPreviewPrecision);
    }
}

} // namespace

// Lines that are blank, unparseable or not finite are skipped without any count. Once
// kBatchPreviewRows rows exist the callback returns at once, but the rest of the file is still
// read. Column 0 holds the name and column 3 the height, both empty when absent.
std::vector<TPreviewRow> PreviewBatchFile(const TBatchMember& member, const QString& path,
                                          const OutputPrecisions& precisions) {
    const int deg = DegreeDecimals(precisions);
    const int dist = DistanceDecimals(precisions);
    std::vector<TPreviewRow> rows;
    ReadBatchLines(path, [&](std::string& line) {
        if (rows.size() >= kBatchPreviewRows) return;
        SeparatorsToSpaces(line);
        const std::optional<TBatchPoint> p = ParseBatchLine(member.input, line);
        if (!p || !p->Finite()) return;
        TPreviewRow row;
        if (p->hasName) row[0] = QString::fromStdString(p->name);
        if (member.input == TBatchInput::Geographic) {
            row[1] = AngleInOwnForm(*p, 0, deg);
            row[2] = AngleInOwnForm(*p, 1, deg);
            row[3] = FixedQText(p->v[2], dist, kPreviewPrecision);
        } else {
            row[1] = FixedQText(p->v[0], dist, kPreviewPrecision);
            row[2] = FixedQText(p->v[1], dist, kPreviewPrecision);
            if (p->hasHeight) row[3] = FixedQText(p->v[2], dist, kPreviewPrecision);
        }
        rows.push_back(row);
    });
    return rows;
}

namespace {

// Only the first `count` captions are read, and each must parse and be finite; any further
// captions are ignored.
bool ReadCaptions(const QStringList& captions, int count, long double* out) {
    if (captions.size() < count) return false;
    for (int i = 0; i < count; ++i)
        if (!TryStrToFloat(captions[i].toStdString(), out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

// The fitted transformation prepared once per run: E' = e0 + e1·E + e2·N, N' = n0 + n1·E + n2·N.
struct Affine {
    // The defaults are the identity transform.
    long double e0 = 0, e1 = 1, e2 = 0, n0 = 0, n1 = 0, n2 = 1;
};

bool PrepareFitted(TFittedTransform fitted, const QStringList& captions, Affine& t) {
    long double p[6];
    switch (fitted) {
    case TFittedTransform::AffineForward:
    case TFittedTransform::AffineReverse: {
        if (!ReadCaptions(captions, 6, p)) return false;
        const long double a0 = p[0], a1 = p[1], a2 = p[2], b0 = p[3], b1 = p[4], b2 = p[5];
        if (fitted == TFittedTransform::AffineForward) {
            t = {a0, a1, a2, b0, b1, b2};
            return true;
        }
        // The reverse affine solves the forward pair for E and N. For example, a = (10, 2, 0) and
        // b = (20, 0, 2) give det = 4 and the inverse e0 = -5, e1 = 0.5, n0 = -10, n2 = 0.5.
        const long double det = a1 * b2 - a2 * b1;
        if (det == 0 || !std::isfinite(det)) return false;
        t = {(a2 * b0 - b2 * a0) / det, b2 / det, -a2 / det, (b1 * a0 - a1 * b0) / det, -b1 / det, a1 / det};
        return true;
    }
    case TFittedTransform::SimilarityForward:
    case TFittedTransform::SimilarityReverse: {
        if (!ReadCaptions(captions, 4, p)) return false;
        // Captions hold the E shift, the N shift, a rotation in degrees and a scale.
        const long double theta = p[2] * kPiDecimal / 180;
        const long double s = p[3];
        const long double c = std::cos(theta), sn = std::sin(theta);
        if (fitted == TFittedTransform::SimilarityForward) {
            t = {p[0], s * c, s * sn, p[1], -s * sn, s * c};
            return true;
        }
        // A zero scale cannot be inverted.
        if (s == 0) return false;
        // dE = E - aa0, dN = N - aa1; E' = (dE·cos - dN·sin)/s, N' = (dE·sin + dN·cos)/s.
        t = {(-p[0] * c + p[1] * sn) / s, c / s, -sn / s, (-p[0] * sn - p[1] * c) / s, sn / s, c / s};
        return true;
    }
    case TFittedTransform::None:
        return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

} // namespace

// The same preparation the batch runs; it lets a caller check the captions before asking for
// files. None always passes.
bool FittedParametersUsable(TFittedTransform fitted, const QStringList& captions) {
    Affine t;
    return PrepareFitted(fitted, captions, t);
}

namespace {

// The parameters and the input checked before any output exists; false with result.status set.
bool BatchUsable(const TBatchMember& member, const QString& inPath, const TBatchParameters& parameters,
                 Affine& fit, TBatchResult& result) {
    // The checks run in this order: fitted captions, then the conversion texts for the other
    // members, then opening the input. The probe file is closed when it goes out of scope.
    if (member.fitted != TFittedTransform::None && !PrepareFitted(member.fitted, parameters.captions, fit)) {
        result.status = TBatchStatus::NoParameters;
        return false;
    }
    if (member.fitted == TFittedTransform::None) {
        switch (CheckConversionTexts(member.conversion, parameters.texts)) {
        case TParameterProblem::NoDatum:
            result.status = TBatchStatus::NoDatum;
            return false;
        case TParameterProblem::BadDatum:
            result.status = TBatchStatus::UnusableDatum;
            return false;
        case TParameterProblem::BadTm:
            result.status = TBatchStatus::UnusableTm;
            return false;
        case TParameterProblem::None:
            break;
        }
    }
    FilePtr probe = OpenInput(inPath);
    if (!probe) {
        result.status = TBatchStatus::CannotOpenInput;
        return false;
    }
    return true;
}

// The conversion into `out`, once the checks passed; false when a write failed (result.reason set).
bool WriteConvertedLines(const TBatchMember& member, const QString& inPath, QIODevice& out,
                         const std::string& separator, const TBatchParameters& parameters,
                         const OutputPrecisions& precisions, long long lineCount,
                         const std::function<void(long long)>& progress, const Affine& fit,
                         TBatchResult& result) {
    // The results are only written, with the decimals read once.
    const TRounding written = TRounding::FixedWritten(precisions);
    const int deg = written.DegreeDecimals();
    const int dist = written.DistanceDecimals();
    // Progress fires about a hundred times per run; the +1 keeps the step above zero. For example,
    // 250 lines give step 3 and 0 lines give step 1.
    const long long step = lineCount / 100 + 1;
    const bool fitted = member.fitted != TFittedTransform::None;
    const TPageConversion conversion = member.conversion;
    // The converter is built once from the page texts and reused for every line.
    const TPageConverter converter(conversion, parameters.texts);
    std::string buffer;
    bool writeFailed = false;
    long long k = 0;
    // The buffer is cleared even after a failed write; writeFailed then stops further output while
    // the lines are still counted.
    auto flush = [&] {
        if (!buffer.empty() &&
            !WriteToDevice(out, buffer.data(), static_cast<long long>(buffer.size()), &result.reason))
            writeFailed = true;
        buffer.clear();
    };
    // One value in fixed form after the separator, written straight into the buffer.
    auto append = [&](long double value, int decimals) {
        // Each value gets a leading separator; the first one is removed below when the line has no
        // name.
        buffer += separator;
        AppendFloatToStrFixed(buffer, value, decimals);
    };
    result.expected = lineCount;
    // k counts every line passed, including blank and unparseable ones, so that it can be compared
    // with the expected count.
    ReadBatchLines(inPath, result.longLines, [&](std::string& line) {
        ++k;
        if (progress && k % step == 0) progress(k);
        if (writeFailed) return;
        SeparatorsToSpaces(line);
        const std::optional<TBatchPoint> p = ParseBatchLine(member.input, line);
        // Unparseable lines are dropped without touching any result counter.
        if (!p) return;
        if (!p->Finite()) {
            ++result.nonFinite;
            return;
        }
        // The rollback point: a point that fails after its name has been written is cut back to
        // here.
        const size_t start = buffer.size();
        if (p->hasName) buffer += p->name; // the name goes out as data, never as a format
        const size_t valuesAt = buffer.size();
        if (fitted) {
            const long double e = p->v[0], n = p->v[1];
            // The fit uses the first two values as E and N; a height is copied unchanged.
            const long double e1 = fit.e0 + fit.e1 * e + fit.e2 * n;
            const long double n1 = fit.n0 + fit.n1 * e + fit.n2 * n;
            if (!std::isfinite(e1) || !std::isfinite(n1)) {
                buffer.resize(start);
                ++result.nonFinite;
                return;
            }
            append(e1, dist);
            append(n1, dist);
            if (p->hasHeight) append(p->v[2], dist);
        } else {
            // A TM member drops a 0,0 point without counting it.
            if (member.Tm() && p->v[0] == 0 && p->v[1] == 0) {
                buffer.resize(start);
                return;
            }
            // Inputs rounded to the output decimals, as the texts the routines read.
            std::array<long double, 3> v{};
            const double numbers[3] = {p->v[0], p->v[1], p->v[2]};
            if (!converter.ConvertNumbers(numbers, written, v, p->decimals)) {
                buffer.resize(start);
                ++result.failed;
                return;
            }
            // Angle results get degree decimals and the others distance decimals.
            for (int i = 0; i < ResultCount(conversion); ++i)
                append(v[i], ResultIsAngle(conversion, i) ? deg : dist);
            if (member.Tm() && p->hasHeight) append(p->v[2], dist);
        }
        // For example, with separator "," and no name, ",1.000,2.000" becomes "1.000,2.000".
        if (!p->hasName) buffer.erase(valuesAt, separator.size()); // no leading separator
        buffer += "\r\n";
        ++result.count;
        // The buffer is flushed whenever it reaches 64 KiB.
        if (buffer.size() >= 65536) flush();
    });
    result.lines = k + result.longLines; // the long lines are not in k
    flush();
    return !writeFailed;
}

} // namespace

// After BatchUsable passes, the output is opened, filled and committed through TWholeFileWriter. A
// failed write or commit calls Cancel and reports CannotWriteOutput with the writer's reason.
TBatchResult ConvertBatchFile(const TBatchMember& member, const QString& inPath, const QString& outPath,
                              const std::string& separator, const TBatchParameters& parameters,
                              const OutputPrecisions& precisions, long long lineCount,
                              const std::function<void(long long)>& progress) {
    TBatchResult result;
    Affine fit;
    if (!BatchUsable(member, inPath, parameters, fit, result)) return result;
    TWholeFileWriter out(outPath);
    if (!out.Open(&result.reason)) {
        result.status = TBatchStatus::CannotCreateOutput;
        return result;
    }
    if (!WriteConvertedLines(member, inPath, out.Device(), separator, parameters, precisions, lineCount,
                             progress, fit, result) ||
        !out.Commit(&result.reason)) {
        out.Cancel();
        result.status = TBatchStatus::CannotWriteOutput;
    }
    return result;
}

// The same run written into a device the caller owns, without progress reports; nothing is
// cancelled on failure.
TBatchResult ConvertBatchToDevice(const TBatchMember& member, const QString& inPath, QIODevice& out,
                                  const std::string& separator, const TBatchParameters& parameters,
                                  const OutputPrecisions& precisions, long long lineCount) {
    TBatchResult result;
    Affine fit;
    if (!BatchUsable(member, inPath, parameters, fit, result)) return result;
    if (!WriteConvertedLines(member, inPath, out, separator, parameters, precisions, lineCount, {}, fit,
                             result))
        result.status = TBatchStatus::CannotWriteOutput;
    return result;
}

// A failed status gives a single message. A conversion gives a summary followed by one note for
// each kind of skipped line.
QString BatchResultText(const TBatchMember& member, const TBatchResult& result, const QString& outPath) {
    switch (result.status) {
    case TBatchStatus::CannotOpenInput:
        return QStringLiteral("Cannot open input file");
    case TBatchStatus::CannotCreateOutput:
        return QStringLiteral("Cannot create output file") +
               (result.reason.isEmpty() ? QString() : ": " + result.reason);
    case TBatchStatus::CannotWriteOutput:
        return QStringLiteral("Cannot write output file") +
               (result.reason.isEmpty() ? QString() : ": " + result.reason);
    case TBatchStatus::NoParameters:
        return QStringLiteral("Please first calculate the transformation parameters.");
    case TBatchStatus::NoDatum:
        return ParameterProblemText(member.conversion, TParameterProblem::NoDatum);
    case TBatchStatus::UnusableDatum:
        return ParameterProblemText(member.conversion, TParameterProblem::BadDatum);
    case TBatchStatus::UnusableTm:
        return ParameterProblemText(member.conversion, TParameterProblem::BadTm);
    case TBatchStatus::Converted:
        break;
    }
    // TM members report only the output path, with no point count.
    QString text = member.Tm() ? QStringLiteral("Converted: ") + outPath
                               : QStringLiteral("Conversion complete.\n%1 points converted.\nOutput: %2")
                                     .arg(result.count)
                                     .arg(outPath);
    if (result.longLines > 0)
        text += QStringLiteral("\nLines longer than %2 characters skipped: %1")
                    .arg(result.longLines)
                    .arg(kBatchLineLength);
    if (result.nonFinite > 0)
        text += QStringLiteral("\nLines with numbers that are not finite skipped: %1").arg(result.nonFinite);
    if (result.failed > 0)
        text += QStringLiteral("\nPoints that could not be converted skipped: %1").arg(result.failed);
    // For example, if 1000 lines were counted beforehand and only 900 are read now, the text says
    // the input ended after 900 of 1000 lines.
    if (result.lines < result.expected)
        text +=
            QStringLiteral("\nThe input ended after %1 of %2 lines.").arg(result.lines).arg(result.expected);
    return text;
}

QString LargeFileQuestion(const TBatchMember& member, long long lines) {
    // The line count and the preview note come first, then the member's own question.
    return QStringLiteral("File has %1 lines.\nFirst 5 lines shown for preview.\n\n").arg(lines) +
           member.question;
}

} // namespace varnel
