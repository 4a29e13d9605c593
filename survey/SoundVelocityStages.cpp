/*
 * Takes a sound velocity cast through the window's stages, each passing lines of Windows-1254
 * bytes to the next. Memo text is split into byte lines, and extraction scans each line with a
 * two-value scan format into "depth,SV". Binning gathers those samples by whole metre into
 * "depth,SV,hits" and fills the metres below the deepest. The column stage walks from 0 m to Max
 * Depth keeping a running mean, stopping at a blank top or a value out of limits, while
 * auto-detection builds the scan format from a header line.
 */
#include "survey/SoundVelocityStages.h"

#include "hydro/SoundVelocity.h"
#include "platform/AnsiText.h"
#include "platform/ConvertError.h"
#include "platform/NumberText.h"
#include "platform/ScanFormat.h"
#include "survey/SurveyFiles.h"
#include "survey/SvpProfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace varnel {

namespace {

// Upper case by ASCII rules only: under a Turkish locale 'i' must still become 'I'.
std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The class library's Trim: characters up to the blank (blanks and control characters) at both ends.
std::string_view TrimControls(std::string_view text) {
    // The unsigned cast keeps bytes above 127, such as Windows-1254 letters, from reading as
    // negative and being trimmed; only bytes 0 to 32 go.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool NamesVelocity(std::string_view upper) {
    return Contains(upper, "SV") || Contains(upper, "VELOCITY");
}

bool NamesDepth(std::string_view upper) {
    return Contains(upper, "PRESSURE") || Contains(upper, "DEPTH");
}

} // namespace

int SvpMaxDepth(const QString& text) {
    // StrToInt throws first for text that is no integer; both 0 and the limit itself are accepted.
    const int depth = StrToInt(text);
    if (depth < 0 || depth > kSvpMaxDepthLimit)
        throw EConvertError("'" + text.toStdString() + "' is not a valid maximum depth (0 to " +
                            std::to_string(kSvpMaxDepthLimit) + " m)");
    return depth;
}

QString SvpCastText(const QByteArray& bytes) {
    QString text = DecodeUtf8OrAnsi(bytes);
    // CR LF becomes LF before the last line end is dropped, so a file ending in CR LF loses just
    // one line end; a lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

TSvpLines SvpLinesFromText(const QString& text) {
    TSvpLines lines;
    // Returned before splitting, which would otherwise give one empty line; a text of "a" followed
    // by a line end gives the two lines "a" and an empty one.
    if (text.isEmpty()) return lines;
    const QByteArray bytes = StringToAnsi(text);
    qsizetype at = 0;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0) {
            lines.emplace_back(bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
            break;
        }
        lines.emplace_back(bytes.constData() + at, static_cast<size_t>(end - at));
        at = end + 1;
    }
    return lines;
}

QString SvpTextFromLines(const TSvpLines& lines) {
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    std::string joined;
    joined.reserve(size);
    // Lines are joined with LF between them only, so splitting the result gives the same list
    // back, except that a list of one empty line comes back as none.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return AnsiToString(joined);
}

// ---- Stage 2 ---------------------------------------------------------------------------------------

std::string SvpExtractedLine(double depth, double velocity) {
    // Example: depth 12.6 and velocity 1497.1234 give "13,1497.123".
    return FixedText(depth, 0) + "," + FixedText(velocity, 3);
}

TSvpExtraction ExtractSoundVelocities(const TSvpLines& source, std::string_view format, bool svFirst,
                                      const TSvpRangeQuestion& ask) {
    TSvpExtraction result;
    result.FormatError = CheckScanFormat(format, 2);
    // A refused format returns with its reason, no lines and Cancelled false.
    if (!result.FormatError.empty()) return result;
    result.Lines.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        double values[2] = {0, 0};
        // Lines that give fewer than two values are passed over without asking.
        if (ScanWithFormat(source[i], format, values, 2) != 2) continue;
        const double velocity = svFirst ? values[0] : values[1];
        const double depth = svFirst ? values[1] : values[0];
        if (kSondaraCastVelocityRange.Holds(velocity)) {
            result.Lines.push_back(SvpExtractedLine(depth, velocity));
        } else if (ask && !ask(velocity, static_cast<int>(std::min<size_t>(i + 1, INT_MAX)))) {
            result.Cancelled = true;
            break;
        }
    }
    return result;
}

// ---- Stage 3 ---------------------------------------------------------------------------------------

TSvpLines BinSoundVelocities(const TSvpLines& extracted, int maxDepth) {
    // The max with -1 makes a negative maxDepth give zero lines instead of a huge size; example:
    // maxDepth -3 gives max(-3, -1) + 1 = 0.
    TSvpLines lines(static_cast<size_t>(std::max(maxDepth, -1) + 1));
    int deepest = -1;
    for (const std::string& line : extracted) {
        int depth = 0, hits = 0;
        double velocity = 0;
        if (ReadProfileFields(line, depth, velocity, hits) < 2) continue;
        if (depth < 0) continue; // no line for it
        // The deepest depth is recorded before the maxDepth test, so a sample below maxDepth still
        // counts as deepest and then keeps the fill below from running.
        deepest = std::max(deepest, depth);
        if (depth > maxDepth) continue;
        std::string& row = lines[static_cast<size_t>(depth)];
        int rowDepth = 0, rowHits = 0;
        double mean = 0;
        // An existing row is averaged only when it reads back three fields of this same depth with
        // a hit count that can grow by one; otherwise, as for an empty row, the sample's line is
        // stored with ",1". Example: "5,1500.000" stores "5,1500.000,1", then "5,1502.000" gives
        // (1 × 1500 + 1502) / 2 = 1501 and "5,1501.00,2".
        if (ReadProfileFields(row, rowDepth, mean, rowHits) == 3 && rowDepth == depth && rowHits >= 0 &&
            rowHits < INT_MAX) {
            const double averaged = (rowHits * mean + velocity) / (rowHits + 1);
            row = std::to_string(depth) + "," + FixedText(averaged, 2) + "," + std::to_string(rowHits + 1);
        } else {
            row = line + ",1";
        }
    }
    // Runs only when the deepest sample is shallower than maxDepth, so its row has been written
    // and reads back. Example: maxDepth 5 and deepest row "3,1490.00,2" set rows 4 and 5 to
    // "4,1490.00,0" and "5,1490.00,0".
    if (deepest >= 0 && deepest < maxDepth) {
        int skipped = 0, hits = 0;
        double velocity = 0;
        if (ReadProfileFields(lines[static_cast<size_t>(deepest)], skipped, velocity, hits) >= 2) {
            std::string tail(1, ','); // appended, not prefixed: GCC 12 warns falsely on "," + string
            tail += FixedText(velocity, 2);
            tail += ",0";
            for (int d = deepest + 1; d <= maxDepth; ++d)
                lines[static_cast<size_t>(d)] = std::to_string(d) + tail;
        }
    }
    return lines;
}

// ---- Stage 4 ---------------------------------------------------------------------------------------

TSvpColumn SoundVelocityColumn(const TSvpLines& averaged, int maxDepth) {
    const size_t metres = static_cast<size_t>(std::max(maxDepth, -1) + 1);
    std::vector<double> rowVelocity(metres, 0.0);
    std::vector<char> hasRow(metres, 0);
    for (const std::string& line : averaged) {
        int depth = 0, hits = 0;
        double velocity = 0;
        if (ReadProfileFields(line, depth, velocity, hits) < 2 || depth < 0 || depth > maxDepth) continue;
        // Rows are placed by the depth they read, so their order in the list does not matter and a
        // later row of the same depth is ignored.
        if (hasRow[static_cast<size_t>(depth)]) continue; // the first row of a depth holds
        hasRow[static_cast<size_t>(depth)] = 1;
        rowVelocity[static_cast<size_t>(depth)] = velocity;
    }
    TSvpColumn column;
    column.Lines.assign(metres, std::string());
    double mean = 0.0;
    double last = 0.0;
    bool seen = false;
    for (int i = 0; i <= maxDepth; ++i) {
        if (hasRow[static_cast<size_t>(i)]) {
            last = rowVelocity[static_cast<size_t>(i)];
            seen = true;
        } else if (!seen) {
            column.Status = TSvpColumn::BlankTop;
            column.Depth = i;
            return column;
        }
        const double velocity = last;
        // Each metre weighs one in the mean of metres 0 to i, a gap taking the last row's
        // velocity. Example: 1500 at 0 m and 1510 at 1 m with no row at 2 m give means 1500, 1505
        // and (2 × 1505 + 1510) / 3 = 1506.67.
        mean = (i * mean + velocity) / (i + 1);
        if (!kSondaraVelocityLimits.HoldsInside(mean) || !kSondaraVelocityLimits.HoldsInside(velocity)) {
            column.Status = TSvpColumn::OutOfRange;
            column.Depth = i;
            // Lines already written are dropped, so an out-of-range column gives no partial
            // profile.
            column.Lines.clear();
            return column;
        }
        column.Lines[static_cast<size_t>(i)] = FixedText(mean, 2);
    }
    return column;
}

// ---- Auto-detection --------------------------------------------------------------------------------

std::optional<TSvpDetectedFormat> DetectSvpFormat(const TSvpLines& source) {
    TSvpDetectedFormat found;
    std::string header;
    bool haveHeader = false;
    // The loop stops at the first line naming both; HeaderLine counts from 0, clamped to INT_MAX.
    for (size_t i = 0; i < source.size() && !haveHeader; ++i) {
        const std::string upper = AsciiUpper(source[i]);
        if (NamesVelocity(upper) && NamesDepth(upper)) {
            found.HeaderLine = static_cast<int>(std::min<size_t>(i, INT_MAX));
            header = source[i];
            haveHeader = true;
        }
    }
    if (!haveHeader) return std::nullopt;
    found.Delimiter = ',';
    // The first of comma, tab and semicolon found in the header wins, comma when none is; example:
    // "Depth;SV,Temp" takes the comma.
    for (char delimiter : {',', '\t', ';'})
        if (Contains(header, std::string_view(&delimiter, 1))) {
            found.Delimiter = delimiter;
            break;
        }
    int svColumn = -1, depthColumn = -1;
    std::string_view rest = header;
    // Each matching field overwrites its column, so the last field naming velocity or depth is the
    // one used.
    for (int field = 0; !rest.empty(); ++field) {
        const size_t at = rest.find(found.Delimiter);
        const std::string upper = AsciiUpper(TrimControls(rest.substr(0, at)));
        if (NamesVelocity(upper)) svColumn = field;
        if (NamesDepth(upper)) depthColumn = field;
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1); // a delimiter at the very end starts no further field
    }
    if (svColumn < 0 || depthColumn < 0) return std::nullopt;
    found.SvColumn = svColumn;
    found.DepthColumn = depthColumn;
    found.SvFirst = svColumn < depthColumn;
    const int low = std::min(svColumn, depthColumn), high = std::max(svColumn, depthColumn);
    // Each skip reads a field up to the delimiter, then the delimiter, storing nothing. Example:
    // "Time,Depth,Temp,SV" gives depth column 1, velocity column 3, SvFirst false and the format
    // "%*[^,],%lf,%*[^,],%lf".
    const std::string skip = std::string("%*[^") + found.Delimiter + "]" + found.Delimiter;
    for (int k = 0; k < low; ++k)
        found.Format += skip;
    found.Format += std::string("%lf") + found.Delimiter;
    for (int k = low + 1; k < high; ++k)
        found.Format += skip;
    found.Format += "%lf";
    return found;
}

QString SvpDetectionSummary(const TSvpDetectedFormat& detected, bool turkish) {
    const QString delimiter =
        detected.Delimiter == '\t' ? QStringLiteral("TAB") : QString(QLatin1Char(detected.Delimiter));
    const QStringList labels =
        turkish ? QStringList{QStringLiteral("Otomatik algilanan format:"),
                              QStringLiteral("- Baslik satiri: "),
                              QStringLiteral("- Ayirici: "),
                              QStringLiteral("- SV sutunu: "),
                              QStringLiteral("- Basinc sutunu: "),
                              QStringLiteral("- Arama dizesi: ")}
                : QStringList{QStringLiteral("Auto-detected format:"), QStringLiteral("- Header at line: "),
                              QStringLiteral("- Delimiter: "),         QStringLiteral("- SV column: "),
                              QStringLiteral("- Pressure column: "),   QStringLiteral("- Search string: ")};
    // Columns and the header line are shown counting from 1; the header line is widened first so
    // that INT_MAX + 1 cannot overflow.
    return QStringList{labels[0],
                       labels[1] + QString::number(qint64(detected.HeaderLine) + 1),
                       labels[2] + delimiter,
                       labels[3] + QString::number(detected.SvColumn + 1),
                       labels[4] + QString::number(detected.DepthColumn + 1),
                       labels[5] + AnsiToString(detected.Format)}
        .join(QLatin1Char('\n'));
}

// ---- Messages --------------------------------------------------------------------------------------

QString SvpMessageText(TSvpMessage message, bool turkish) {
    switch (message) {
    case TSvpMessage::NoData:
        return QStringLiteral("No data loaded. Please load a file first.");
    case TSvpMessage::NoHeader:
        return QStringLiteral("Could not find header line with SV and Pressure/Depth columns.\n"
                              "Please set search string manually.");
    case TSvpMessage::NoGraphData:
        return QStringLiteral("No data to graph. Please process SVP data first.");
    case TSvpMessage::GraphUpdated:
        return QStringLiteral("Data updated. Please regenerate SVP Column.");
    case TSvpMessage::BlankTop:
        return turkish
                   ? QStringLiteral(
                         "Ses hızı profilinin başlangıcı olan 0 derinlik ve buna ait ses hızı boş "
                         "olamaz. Bu değeri kendiniz doldurup yeniden deneyiniz.\nÖrnek: 0,1500.00")
                   : QStringLiteral("SV value at 0 depth cannot be blank. Consider manually adding a value "
                                    "for 0 depth.Example 0,1500.");
    case TSvpMessage::EmptyColumn:
        return turkish
                   ? QStringLiteral("SVP Sütunu boş. Lütfen önce bir SVP profili yükleyin veya oluşturun.")
                   : QStringLiteral("SVP Column is empty. Please load or create an SVP profile first.");
    case TSvpMessage::ProfileUsed:
        return turkish ? QStringLiteral("Ses Hızı Profili Devrede") : QStringLiteral("SVP Profile Used");
    case TSvpMessage::SingleSvUsed:
        return turkish ? QStringLiteral("Tek Ses Hızı Değeri") : QStringLiteral("Single SV Used");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

QString SvpRangeWarning(double velocity, int lineNumber, bool turkish) {
    const QString value = QString::fromStdString(FloatToStr(velocity));
    const QString line = QString::number(lineNumber);
    if (turkish)
        return QStringLiteral("Bu değer belkenen ses hızı aralığında değl! Ses hızı ") + value +
               QStringLiteral("'nin bulunduğu satır ") + line + QStringLiteral(" kullanılmayacaktır.");
    return QStringLiteral("Value exceeds SV range! Please correct ") + value +
           QStringLiteral(" value at line ") + line +
           QStringLiteral(" in source file. This line will be skipped.");
}

QString SvpOutOfRangeMessage(int depth, bool turkish) {
    const QString at = QString::number(depth);
    if (turkish)
        return QStringLiteral("Sıra ") + at +
               QStringLiteral(" ses hızı değeri hatalı. Lütfen kontrol edin, düzeltin ve tekrar deneyin");
    return QStringLiteral("SV value at ") + at +
           QStringLiteral(" is out of range. Please check, correct retry.");
}

QString SvpFormatRefused(const std::string& reason) {
    return QStringLiteral("The format identifier cannot be used: ") + QString::fromStdString(reason);
}

// ---- Memo files ------------------------------------------------------------------------------------

QString SvpMemoFileBeside(const QString& folder, const QString& memoName) {
    QString base = folder;
    // The slash is added only when missing, so a folder with or without a trailing slash gives the
    // same name.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + memoName + QStringLiteral(".ini");
}

std::optional<QStringList> LoadSvpMemoFile(const QString& fileName) {
    QString name = fileName;
    // Only a name ending in lower-case ".ini" that is not a file is tried in capitals, and the
    // capital name is used only when it exists.
    if (!QFileInfo(name).isFile() && name.endsWith(QStringLiteral(".ini"))) {
        const QString upper = name.left(name.size() - 4) + QStringLiteral(".INI");
        if (QFileInfo(upper).isFile()) name = upper;
    }
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    bytes.replace("\r\n", "\n");
    if (bytes.endsWith('\n')) bytes.chop(1);
    // An empty file, or one holding only a line end, gives an empty list rather than one empty
    // line.
    if (bytes.isEmpty()) return QStringList();
    return AnsiToString(bytes).split(QLatin1Char('\n'));
}

std::optional<QStringList> LoadSvpMemo(const QString& folder, const SessionPaths& paths,
                                       const QString& memoName, const QDate& today) {
    // An empty but readable day file still wins; only a missing or unreadable one falls back to
    // the file in folder.
    if (auto day = LoadSvpMemoFile(SvpMemoFileName(paths, memoName, today))) return day;
    return LoadSvpMemoFile(SvpMemoFileBeside(folder, memoName));
}

} // namespace varnel
