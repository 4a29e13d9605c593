// Coordinate text files: the readers that fill a conversion grid from a point list, the reader of
// the line buffer, and the writer that saves a grid as delimited text.
//
// Files are Windows-1254 bytes, read line by line (LF and CR LF both end a line); a line of more
// than 199 characters is unreadable: skipped whole and counted. Commas and TABs count as blanks.
// A line is taken as a point ID (any run of non-blank characters, kept whole) followed by numbers
// read as "%lf" reads them; each reader accepts its own line shapes and skips every other line
// without a message. A line of a shape with a number that is not finite ("nan", "inf", "1e400") fills
// no row and is counted. Numbers are written in fixed notation with the units
// window's decimals: distances with UDist, degrees with UDeg. The readers set ColCount and
// RowCount (accepted lines + 1), never touch row 0, and leave the cells a shape does not fill as
// they were: callers clear the grid first. Main thread only.
#pragma once

#include "calculator/StringGridModel.h"
#include "calculator/TempMemo.h"
#include "geodesy/OutputPrecisions.h"
#include "platform/SaveFile.h"

#include <QString>
#include <string>
#include <string_view>

namespace varnel {

inline const QString kNotGeographicMessage =
    QStringLiteral("The coordinates seems are not geographical. \nCheck the fields before processing it.");
inline const QString kTooFewPointsMessage = QStringLiteral(
    "Warning: Incorrect coordinate file; \nThe file does not contain sufficient amount of points required.");
inline const QString kSingleSolutionMessage =
    QStringLiteral("This is a single solution. No adjustment can be done.");

// The filter of the save dialog of the grids; its 1-based index chooses the separator.
inline const QString kTextSaveFilter = QStringLiteral(
    "Tab Delimited [*.txt]|*.txt|CSV Comma Delimited [*.csv]|*.csv|Space Delimited [*.txt]|*.txt");

// Replaces every ',' and TAB of `line` by a blank.
void SeparatorsToSpaces(std::string& line);

// The five point lists.
enum class TCoordinateFileKind {
    Point3,        // ECEF: ID X Y Z; X Y Z
    Point2,        // planar: ID E N H; E N H; ID E N; E N
    Geographic,    // ID lat lon h with angles as DMS, DM or D; the same without ID; lat lon alone
    HelmertPoints, // ID Xwgs Ywgs Zwgs Xloc Yloc Zloc
    ControlPoints, // ID Xold Yold Xnew Ynew
};

struct TCoordinateLoad {
    int accepted = 0;           // lines that filled a row
    bool notGeographic = false; // geographic files: the plausibility test failed (see below)
    int longLines = 0;          // lines skipped as longer than 199 characters
    int nonFiniteLines = 0;     // lines of a shape skipped for a number that is not finite
};

// Fills `grid` from the file's bytes. For a geographic file, `notGeographic` tells whether the
// second number of the last line that had one (after the ID on a line read with an ID, else from
// the start) is above 60: the latitude minutes of a DM or DMS line, the longitude of a D line.
// Degrees and metres are written with the decimals of `precisions`.
TCoordinateLoad LoadCoordinateText(TCoordinateFileKind kind, std::string_view bytes, TStringGridModel& grid,
                                   const OutputPrecisions& precisions);

// The readers of the file commands: 1 when the file could be read, 0 (grid untouched) otherwise.
// `load` (may be null) receives what the reading found, all zero when the file could not be read.
int LoadPoint3File(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                   TCoordinateLoad* load = nullptr);
int LoadPoint2File(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                   TCoordinateLoad* load = nullptr);
// `notGeographic` (may be null) receives the plausibility test's verdict; false when unreadable.
int LoadGeographicFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                       bool* notGeographic = nullptr, TCoordinateLoad* load = nullptr);
// True when the file was read and gave at least three points.
bool LoadHelmertPointFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                          TCoordinateLoad* load = nullptr);
bool LoadControlPointFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                          TCoordinateLoad* load = nullptr);

// The warning for skipped lines, one line per cause ("Lines longer than 199 characters were skipped
// as unreadable: 3", "Lines with numbers that are not finite skipped: 2"); empty when none were.
QString SkippedLinesMessage(const TCoordinateLoad& load);

// Fills a geographic grid from the buffer's lines of five numbers (latitude degrees and minutes,
// longitude degrees and minutes, height), one row per such line from the first line on, in order;
// other lines are skipped. Columns 1 and 2 get DM texts, column 3 the height; column 0 is not
// written. Returns 1.
int LoadMemoToGrid(const TTempMemo& memo, TStringGridModel& grid, const OutputPrecisions& precisions);

// Separator kind of the save dialog's 1-based filter index: 2 → 1 (comma), 3 → 2 (blank), else 0
// (TAB).
int SeparatorFromFilterIndex(int filterIndex);

// The separator of a kind: ',' (1), ' ' (2), TAB (any other).
char SeparatorOfKind(int kind);

// The grid as delimited text: one line per row from row 0, every column, cells joined by "," (kind
// 1), " " (kind 2) or TAB (other kinds), nothing quoted, each line ended by CR LF, Windows-1254.
std::string GridText(const TStringGridModel& grid, int kind);

// Writes GridText whole through a temporary file, replacing `path`; a file of that name survives a
// failed write. Returns false with the reason in `error` (may be null) when it cannot be written.
bool SaveGridToTextFile(const TStringGridModel& grid, const QString& path, int kind,
                        QString* error = nullptr);

} // namespace varnel
