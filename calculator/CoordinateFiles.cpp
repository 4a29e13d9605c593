#include "calculator/CoordinateFiles.h"

#include "calculator/PrecisionText.h"
#include "platform/AnsiText.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace varnel {
namespace {

constexpr std::size_t kReadLength = 199; // characters of a line, its line end not counted

// The file's lines, each ending at a line end (CR LF counts as one) or at the end of the file; the
// line end itself is not part of the line. A NUL ends the text of its line, as it ends a C string.
// `fn(line, tooLong)`: a line longer than kReadLength comes whole, with tooLong set.
template <typename Fn> void ForEachRead(std::string_view bytes, Fn&& fn) {
    std::size_t pos = 0;
    std::string line;
    while (pos < bytes.size()) {
        line.clear();
        bool tooLong = false;
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
                ++pos;
                continue;
            }
            ++pos;
            if (c == '\n') break;
            if (line.size() == kReadLength) {
                tooLong = true;
                break;
            }
            line.push_back(c);
        }
        if (tooLong) {
            const std::size_t end = bytes.find('\n', pos);
            pos = end == std::string_view::npos ? bytes.size() : end + 1;
        }
        const std::size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);
        fn(line, tooLong);
    }
}

bool AllFinite(const double* values, int count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// "%s%lf%lf…": an ID (a run of non-blanks) then up to `count` numbers, "nan", "inf" and "1e400"
// among them as "%lf" reads them. Returns the fields read: 0 for a blank line, else 1 + the numbers.
int ScanIdAndNumbers(std::string_view line, std::string& id, double* numbers, int count) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size()) return 0;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    id.assign(line.substr(start, i - start));
    return 1 + ScanDoubles(line.substr(i), numbers, count);
}

int ScanNumbers(std::string_view line, double* numbers, int count) {
    return ScanDoubles(line, numbers, count);
}

// Whole degrees or minutes that another part follows; a minus sign on the number stays, also on
// "-0" (whose digits alone would print without it).
std::string WholePart(double value) {
    std::string text = FloatToStrFixed(value, 0);
    if (std::signbit(value) && text.front() != '-') text.insert(text.begin(), '-');
    return text;
}

// An angle of 1, 2 or 3 numbers in the form the file gave it.
QString AngleText(const double* parts, int count, const OutputPrecisions& precisions) {
    std::string text;
    for (int i = 0; i < count - 1; ++i) {
        text += WholePart(parts[i]);
        text += ' ';
    }
    text += DegreeText(parts[count - 1], precisions);
    return QString::fromLatin1(text);
}

QString Distance(double value, const OutputPrecisions& precisions) {
    return QString::fromLatin1(DistanceText(value, precisions));
}

class TReader {
  public:
    TReader(TCoordinateFileKind kind, TStringGridModel& grid, const OutputPrecisions& precisions)
        : kind_(kind), grid_(grid), precisions_(precisions) {}

    void Line(std::string& line) {
        SeparatorsToSpaces(line);
        switch (kind_) {
        case TCoordinateFileKind::Point3:
            Point3(line);
            break;
        case TCoordinateFileKind::Point2:
            Point2(line);
            break;
        case TCoordinateFileKind::Geographic:
            Geographic(line);
            break;
        case TCoordinateFileKind::HelmertPoints:
            Named(line, 6);
            break;
        case TCoordinateFileKind::ControlPoints:
            Named(line, 4);
            break;
        }
    }

    int row = 1;             // next row to fill
    int nonFinite = 0;       // lines of a shape skipped for a number that is not finite
    bool haveSecond = false; // a line gave a second number
    double lastSecond = 0;   // the second number of the last such line

  private:
    // The numbers of a line's shape; a line with one that is not finite fills no row and is counted.
    bool Finite(const double* values, int count) {
        if (AllFinite(values, count)) return true;
        ++nonFinite;
        return false;
    }
    void Id() { grid_.SetCells(0, row, AnsiToString(id_)); }
    void Distances(int firstCol, const double* values, int count) {
        for (int i = 0; i < count; ++i)
            grid_.SetCells(firstCol + i, row, Distance(values[i], precisions_));
    }

    // ID X Y Z, else X Y Z.
    void Point3(std::string_view line) {
        double v[3];
        const int fields = ScanIdAndNumbers(line, id_, v, 3);
        const bool named = fields == 4;
        if (!named && (fields != 3 || ScanNumbers(line, v, 3) != 3)) return;
        if (!Finite(v, 3)) return;
        if (named) Id();
        Distances(1, v, 3);
        ++row;
    }

    // ID E N H, else E N H, else ID E N, else E N.
    void Point2(std::string_view line) {
        double v[3];
        const int fields = ScanIdAndNumbers(line, id_, v, 3);
        bool named = false;
        int count = 0;
        if (fields == 4) {
            named = true;
            count = 3;
        } else if (fields == 3) {
            double n[3];
            if (ScanNumbers(line, n, 3) == 3) {
                std::copy(n, n + 3, v);
                count = 3;
            } else {
                named = true;
                count = 2;
            }
        } else if (fields == 2 && ScanNumbers(line, v, 2) == 2) {
            count = 2;
        } else {
            return;
        }
        if (!Finite(v, count)) return;
        if (named) Id();
        Distances(1, v, count);
        ++row;
    }

    // Named: ID + DMS DMS h (8 fields), ID + DM DM h (6), ID + D D h (4). Unnamed: 7, 5 or 3
    // numbers in the same forms, or latitude and longitude alone (2).
    void Geographic(std::string_view line) {
        double v[7];
        const int fields = ScanIdAndNumbers(line, id_, v, 7);
        if (fields == 8 || fields == 6 || fields == 4) {
            Remember(v, fields - 1);
            if (!Finite(v, fields - 1)) return;
            Id();
            Angles(v, (fields - 2) / 2, true);
            ++row;
            return;
        }
        double n[7];
        const int count = ScanNumbers(line, n, 7);
        if (count == 7 || count == 5 || count == 3 || count == 2) {
            Remember(n, count);
            if (!Finite(n, count)) return;
            Angles(n, count == 2 ? 1 : (count - 1) / 2, count != 2);
            ++row;
            return;
        }
        Remember(v, fields - 1); // an unaccepted line read with an ID still counts
    }
    void Remember(const double* numbers, int count) {
        if (count < 2) return;
        haveSecond = true;
        lastSecond = numbers[1];
    }
    void Angles(const double* v, int parts, bool height) {
        grid_.SetCells(1, row, AngleText(v, parts, precisions_));
        grid_.SetCells(2, row, AngleText(v + parts, parts, precisions_));
        if (height) grid_.SetCells(3, row, Distance(v[2 * parts], precisions_));
    }

    // The control-point files: ID and exactly `numbers` numbers (more are ignored).
    void Named(std::string_view line, int numbers) {
        double v[6];
        if (ScanIdAndNumbers(line, id_, v, numbers) != numbers + 1 || !Finite(v, numbers)) return;
        Id();
        Distances(1, v, numbers);
        ++row;
    }

    TCoordinateFileKind kind_;
    TStringGridModel& grid_;
    const OutputPrecisions& precisions_;
    std::string id_;
};

int Columns(TCoordinateFileKind kind) {
    switch (kind) {
    case TCoordinateFileKind::HelmertPoints:
        return 7;
    case TCoordinateFileKind::ControlPoints:
        return 5;
    default:
        return 4;
    }
}

bool ReadFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

TCoordinateLoad LoadFile(TCoordinateFileKind kind, const QString& path, TStringGridModel& grid,
                         const OutputPrecisions& precisions, bool& opened, TCoordinateLoad* load) {
    QByteArray bytes;
    opened = ReadFile(path, bytes);
    TCoordinateLoad result;
    if (opened)
        result = LoadCoordinateText(
            kind, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), grid,
            precisions);
    if (load) *load = result;
    return result;
}

} // namespace

void SeparatorsToSpaces(std::string& line) {
    // Every character written, so the loop goes several characters at a time.
    for (char& c : line)
        c = c == ',' || c == '\t' ? ' ' : c;
}

TCoordinateLoad LoadCoordinateText(TCoordinateFileKind kind, std::string_view bytes, TStringGridModel& grid,
                                   const OutputPrecisions& precisions) {
    int reads = 0;
    ForEachRead(bytes, [&](std::string&, bool) { ++reads; });
    grid.BeginUpdate();
    grid.SetColCount(Columns(kind));
    grid.SetRowCount(reads + 1);
    TReader reader(kind, grid, precisions);
    TCoordinateLoad result;
    ForEachRead(bytes, [&](std::string& line, bool tooLong) {
        if (tooLong)
            ++result.longLines;
        else
            reader.Line(line);
    });
    grid.SetRowCount(reader.row);
    grid.EndUpdate();
    result.accepted = reader.row - 1;
    result.nonFiniteLines = reader.nonFinite;
    result.notGeographic =
        kind == TCoordinateFileKind::Geographic && reader.haveSecond && reader.lastSecond > 60;
    return result;
}

int LoadPoint3File(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                   TCoordinateLoad* load) {
    bool opened = false;
    LoadFile(TCoordinateFileKind::Point3, path, grid, precisions, opened, load);
    return opened ? 1 : 0;
}

int LoadPoint2File(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                   TCoordinateLoad* load) {
    bool opened = false;
    LoadFile(TCoordinateFileKind::Point2, path, grid, precisions, opened, load);
    return opened ? 1 : 0;
}

int LoadGeographicFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                       bool* notGeographic, TCoordinateLoad* load) {
    bool opened = false;
    const TCoordinateLoad result =
        LoadFile(TCoordinateFileKind::Geographic, path, grid, precisions, opened, load);
    if (notGeographic) *notGeographic = result.notGeographic;
    return opened ? 1 : 0;
}

bool LoadHelmertPointFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                          TCoordinateLoad* load) {
    bool opened = false;
    return LoadFile(TCoordinateFileKind::HelmertPoints, path, grid, precisions, opened, load).accepted >= 3;
}

bool LoadControlPointFile(const QString& path, TStringGridModel& grid, const OutputPrecisions& precisions,
                          TCoordinateLoad* load) {
    bool opened = false;
    return LoadFile(TCoordinateFileKind::ControlPoints, path, grid, precisions, opened, load).accepted >= 3;
}

QString SkippedLinesMessage(const TCoordinateLoad& load) {
    QStringList lines;
    if (load.longLines > 0)
        lines << QStringLiteral("Lines longer than %2 characters were skipped as unreadable: %1")
                     .arg(load.longLines)
                     .arg(kReadLength);
    if (load.nonFiniteLines > 0)
        lines
            << QStringLiteral("Lines with numbers that are not finite skipped: %1").arg(load.nonFiniteLines);
    return lines.join(QLatin1Char('\n'));
}

int LoadMemoToGrid(const TTempMemo& memo, TStringGridModel& grid, const OutputPrecisions& precisions) {
    grid.BeginUpdate();
    grid.SetColCount(4);
    grid.SetRowCount(memo.Count() + 1);
    int row = 1;
    for (int i = 0; i < memo.Count(); ++i) {
        double v[5];
        if (ScanNumbers(memo.Line(i), v, 5) != 5 || !AllFinite(v, 5)) continue;
        grid.SetCells(1, row, AngleText(v, 2, precisions));
        grid.SetCells(2, row, AngleText(v + 2, 2, precisions));
        grid.SetCells(3, row, Distance(v[4], precisions));
        ++row;
    }
    grid.SetRowCount(row);
    grid.EndUpdate();
    return 1;
}

int SeparatorFromFilterIndex(int filterIndex) {
    switch (filterIndex) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

char SeparatorOfKind(int kind) {
    return kind == 1 ? ',' : kind == 2 ? ' ' : '\t';
}

std::string GridText(const TStringGridModel& grid, int kind) {
    const char separator = SeparatorOfKind(kind);
    std::string text;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (col > 0) text += separator;
            const QByteArray cell = StringToAnsi(grid.Cells(col, row));
            text.append(cell.constData(), static_cast<std::size_t>(cell.size()));
        }
        text += "\r\n";
    }
    return text;
}

bool SaveGridToTextFile(const TStringGridModel& grid, const QString& path, int kind, QString* error) {
    return WriteWholeFile(path, GridText(grid, kind), error);
}

} // namespace varnel
