// The sound velocity window's four stages on line lists (Windows-1254 bytes, one line each, no line
// ends): the cast as read, the extracted samples "depth,SV", the profile binned by metre
// "depth,SV,hits" and the column of running means, one line per metre from 0 down to Max Depth. Also
// the scan format's auto-detection, the window's bilingual messages and its memo files.
#pragma once

#include "platform/SurveyFolders.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

using TSvpLines = std::vector<std::string>;

// The stage memos in their order; each also names its memo files.
inline constexpr std::array<const char*, 4> kSvpMemoNames = {"mRawSVData", "mRawSVExtracted",
                                                             "mSortedAveragedSV", "mSVPColumn"};

// The extraction's default scan format and Max Depth.
inline constexpr const char* kDefaultSvpSearchString = "%*23s %lf,%lf";
inline constexpr const char* kDefaultSvpMaxDepth = "200";
// The deepest Max Depth taken, metres.
inline constexpr int kSvpMaxDepthLimit = 12000;

// Max Depth from the edit's text (StrToInt rules). Throws EConvertError for a text that is not an
// integer ("'abc' is not a valid integer value") and for one outside 0 .. 12000 ("'20000' is not a
// valid maximum depth (0 to 12000 m)").
int SvpMaxDepth(const QString& text);

// A cast file's bytes as the source memo's text: UTF-8 when valid, else Windows-1254; CR LF and LF
// end lines, and a last line end adds no line.
QString SvpCastText(const QByteArray& bytes);

// A memo's text as lines of Windows-1254 bytes (split at LF; an empty text has no line), and back.
TSvpLines SvpLinesFromText(const QString& text);
QString SvpTextFromLines(const TSvpLines& lines);

// ---- Stage 2: extraction --------------------------------------------------------------------------

// The question for a sound velocity outside 1350 .. 1600 m/s at a source line (counting from 1):
// true (OK) passes the line over and goes on, false (Cancel) ends the extraction.
using TSvpRangeQuestion = std::function<bool(double velocity, int lineNumber)>;

struct TSvpExtraction {
    TSvpLines Lines;         // "depth,SV": depth without decimals, SV with three, halves away from zero
    std::string FormatError; // why the format was refused (then nothing was scanned)
    bool Cancelled = false;  // the question was answered with Cancel
};

// Scans every source line with `format` (which must pass CheckScanFormat(format, 2); a refused one
// extracts nothing) into two values, the sound velocity first when svFirst. Lines that do not give
// two values are passed over; a sound velocity outside 1350 .. 1600 m/s asks `ask` (none: passed
// over).
TSvpExtraction ExtractSoundVelocities(const TSvpLines& source, std::string_view format, bool svFirst,
                                      const TSvpRangeQuestion& ask = {});
// One stage 2 line.
std::string SvpExtractedLine(double depth, double velocity);

// ---- Stage 3: binning -----------------------------------------------------------------------------

// maxDepth + 1 lines, line d for depth d metres: the samples of each metre averaged ("d,mean,hits",
// the mean recomputed from the line's two-decimal text at each further sample; a single sample keeps
// its own text + ",1"). Samples with a negative depth are passed over; one deeper than maxDepth is
// not stored. When the deepest sample lies in 0 .. maxDepth − 1, the metres below it are filled
// with its velocity and 0 hits. Metres without samples above it stay empty lines.
TSvpLines BinSoundVelocities(const TSvpLines& extracted, int maxDepth);

// ---- Stage 4: the column --------------------------------------------------------------------------

struct TSvpColumn {
    enum TStatus { Done, BlankTop, OutOfRange };
    TStatus Status = Done;
    int Depth = 0;   // where it stopped (BlankTop, OutOfRange)
    TSvpLines Lines; // Done: maxDepth + 1 means with two decimals; BlankTop: maxDepth + 1 empty lines;
                     // OutOfRange: none
};

// The running mean of the binned velocities from 0 down to each metre. Rows are taken by their own
// depth (the first row of each depth 0 .. maxDepth; rows that do not read "%d,%lf" are passed over),
// never by line number. A metre without a row below the first one takes the last row's velocity and
// is weighted by its own depth. No row at 0 m gives BlankTop; a mean or a velocity not strictly
// inside 1300 .. 1700 m/s gives OutOfRange at that depth.
TSvpColumn SoundVelocityColumn(const TSvpLines& averaged, int maxDepth);

// ---- Auto-detection -------------------------------------------------------------------------------

struct TSvpDetectedFormat {
    int HeaderLine = 0;   // counting from 0
    char Delimiter = ','; // ',', '\t' or ';'
    int SvColumn = 0;     // counting from 0
    int DepthColumn = 0;
    std::string Format; // for ScanWithFormat(line, Format, out, 2)
    bool SvFirst = true;
};

// Finds the header line (the first whose ASCII upper-case form holds "SV" or "VELOCITY" and
// "PRESSURE" or "DEPTH"), its delimiter and its last sound velocity and depth columns, and builds
// the scan format that reads both. Nothing when there is no such line or a column is missing.
std::optional<TSvpDetectedFormat> DetectSvpFormat(const TSvpLines& source);
// The summary shown after a detection, numbers counting from 1, a tab shown as "TAB".
QString SvpDetectionSummary(const TSvpDetectedFormat& detected, bool turkish);

// ---- Messages -------------------------------------------------------------------------------------

enum class TSvpMessage {
    NoData,       // English only
    NoHeader,     // English only
    NoGraphData,  // English only
    GraphUpdated, // English only
    BlankTop,     // bilingual
    EmptyColumn,  // bilingual
    ProfileUsed,  // bSVP caption, bilingual
    SingleSvUsed, // bSVP caption, bilingual
};
QString SvpMessageText(TSvpMessage message, bool turkish);
// The extraction's range warning for a velocity at a source line (counting from 1).
QString SvpRangeWarning(double velocity, int lineNumber, bool turkish);
// Stage 4's range message at a depth.
QString SvpOutOfRangeMessage(int depth, bool turkish);
// The message for a refused scan format: the checker's reason.
QString SvpFormatRefused(const std::string& reason);

// ---- Memo files -----------------------------------------------------------------------------------

// A memo's file in `folder` (the executable's folder): folder + "/" + memo name + ".ini".
QString SvpMemoFileBeside(const QString& folder, const QString& memoName);
// The lines of a memo file (Windows-1254, LF or CR LF; a last line end adds no line). A file missing
// under its name is looked for with the extension in capitals (".INI", from another machine).
// Nothing when neither can be read.
std::optional<QStringList> LoadSvpMemoFile(const QString& fileName);
// What a memo holds at creation: the day-folder file of `today` when it can be read, else the file in
// `folder`, else nothing.
std::optional<QStringList> LoadSvpMemo(const QString& folder, const SessionPaths& paths,
                                       const QString& memoName, const QDate& today);

} // namespace varnel
