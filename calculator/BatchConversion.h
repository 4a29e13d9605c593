// Batch file conversion: a coordinate file converted line by line into another, for the twelve open
// buttons beside the conversion and fitting grids. The member is data; the window only runs its
// dialogs and passes the texts.
#pragma once

#include "calculator/PageConversions.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

inline constexpr long long kBatchGridLimit = 500000; // more lines than this are previewed only
inline constexpr int kBatchPreviewRows = 5;

enum class TBatchInput { Geographic, Planar, Ecef };
enum class TFittedTransform { None, AffineForward, AffineReverse, SimilarityForward, SimilarityReverse };

struct TBatchMember {
    const char* handler; // the button's handler, e.g. "sGeoFileOpenClick"
    const char* grid;    // the grid's object name
    TBatchInput input;
    TPageConversion conversion; // unused when fitted != None
    TFittedTransform fitted;
    QString openTitle;
    QString question;
    QString saveTitle;
    // Geographic <-> TM: origin lines skipped, message loop at the progress steps, status text at the end.
    bool Tm() const { return fitted == TFittedTransform::None && IsTmConversion(conversion); }
};

// The twelve members: the eight conversions, then affine forward/reverse, similarity forward/reverse.
const std::vector<TBatchMember>& BatchMembers();
const TBatchMember* FindBatchMember(const QString& handler);

// One parsed line. Angles are decimal degrees; `form` tells how the line wrote them (1 decimal
// degrees, 2 D M, 3 D M S) for the preview. Absent name, absent height: hasName/hasHeight false.
struct TBatchPoint {
    bool hasName = false;
    std::string name;
    double v[3] = {0, 0, 0};
    bool hasHeight = true;
    int form = 1;
    double parts[2][3] = {{0, 0, 0}, {0, 0, 0}}; // latitude, longitude as read (geographic lines)
    // Where a value is the number of a plain decimal text of its own (not an angle of parts), the
    // places after the point of that text (ScanPlainDoubles), else -1.
    int decimals[3] = {-1, -1, -1};
    // NaN, an infinity or a number beyond a double's range ("1e400") read as one of the values, or
    // an angle whose parts overflow; such a line is skipped and counted, never written.
    bool Finite() const { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
};

// D M S (or D M with s = 0): minutes and seconds subtract when the degrees carry a minus sign, also "-0".
double AngleFromParts(double d, double m, double s);
// A line (separators already replaced) in the member's shape; nullopt when it fits none.
std::optional<TBatchPoint> ParseBatchLine(TBatchInput input, const std::string& line);

inline constexpr std::size_t kBatchLineLength = 499; // characters of a line, its line end not counted

// Reads a file line by line (LF or CR LF) and calls `line` for each, without its line end. A line
// longer than kBatchLineLength is unreadable: it is skipped whole and added to `longLines`. A line's
// length counts every byte up to its line end, NULs included; a NUL ends the text passed on. False
// when the file cannot be opened.
bool ReadBatchLines(const QString& path, long long& longLines, const std::function<void(std::string&)>& line);
bool ReadBatchLines(const QString& path, const std::function<void(std::string&)>& line);
// The count of lines, unreadable ones included; -1 when the file cannot be opened.
long long CountBatchLines(const QString& path);

// The first five points of a file as the member's reader shows them: cells 0-3, an absent cell
// (unnamed line, no height) std::nullopt.
using TPreviewRow = std::array<std::optional<QString>, 4>;
std::vector<TPreviewRow> PreviewBatchFile(const TBatchMember& member, const QString& path,
                                          const OutputPrecisions& precisions);

// What a direct conversion needs besides the member: the parameter texts of the page (conversion
// members) or the fit's label captions in order A0 A1 A2 B0 B1 B2 / aa0 aa1 bb0 bb1 (fitted members).
struct TBatchParameters {
    TConversionTexts texts;
    QStringList captions;
};

// NoDatum: the page's choosers name no datum pair; UnusableDatum, UnusableTm: the datum or TM
// parameters cannot convert a point (see CheckConversionTexts).
enum class TBatchStatus {
    Converted,
    CannotOpenInput,
    CannotCreateOutput,
    CannotWriteOutput,
    NoParameters,
    NoDatum,
    UnusableDatum,
    UnusableTm
};

struct TBatchResult {
    TBatchStatus status = TBatchStatus::Converted;
    long long count = 0;     // points written
    long long lines = 0;     // lines read
    long long expected = 0;  // lines counted before the run
    long long longLines = 0; // lines skipped as longer than kBatchLineLength
    long long nonFinite = 0; // lines skipped for a value, read or transformed, that is not finite
    long long failed = 0;    // points read that the routine did not convert (no output line)
    QString reason;          // the system's reason when the output could not be created or written
};

// The fitted members' parameters checked before any output exists: not finite numbers, a zero
// determinant (affine reverse) or a zero scale (similarity reverse) give false.
bool FittedParametersUsable(TFittedTransform fitted, const QStringList& captions);

// Converts `inPath` to `outPath` (a whole-file write: TWholeFileWriter, CR LF line ends), one line in
// memory at a time. `lineCount` sets the progress steps (n div 100 + 1); `progress` gets the line
// numbers there. Nothing is created when the input cannot be opened or the parameters are missing or
// unusable; a failed write leaves no output file and keeps an earlier file of that name; a named pipe
// or a device as `outPath` is written in place. An input that ends before `lineCount` lines is
// converted as far as it goes (result.lines < result.expected).
TBatchResult ConvertBatchFile(const TBatchMember& member, const QString& inPath, const QString& outPath,
                              const std::string& separator, const TBatchParameters& parameters,
                              const OutputPrecisions& precisions, long long lineCount,
                              const std::function<void(long long)>& progress = {});

// The same conversion into an open device that stays open (no save file: a device such as /dev/null
// is written, never replaced); CannotWriteOutput when a write failed.
TBatchResult ConvertBatchToDevice(const TBatchMember& member, const QString& inPath, QIODevice& out,
                                  const std::string& separator, const TBatchParameters& parameters,
                                  const OutputPrecisions& precisions, long long lineCount);

// The message or status text of a finished run ("Conversion complete.\n3 points converted.\nOutput: x"),
// followed by the counts of unreadable long lines, of lines with numbers that are not finite and of
// points that could not be converted, and a note when the input ended early.
QString BatchResultText(const TBatchMember& member, const TBatchResult& result, const QString& outPath);
// "File has n lines.\nFirst 5 lines shown for preview.\n\n" + question.
QString LargeFileQuestion(const TBatchMember& member, long long lines);

} // namespace varnel
