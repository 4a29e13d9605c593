#include "calculator/RtfText.h"
#include "platform/SaveFile.h"

#include "platform/AnsiText.h"
#include "platform/FileNames.h"

#include <QFile>
#include <cctype>

namespace varnel {
namespace {

// Writes byte b as \'hh in lowercase hex, so 0xE7 gives \'e7.
void AppendHex(QByteArray& out, unsigned char b) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

void AppendText(QByteArray& out, const QString& line) {
    for (QChar ch : line) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            const QByteArray b = StringToAnsi(QString(ch));
            if (b.size() == 1 && static_cast<unsigned char>(b[0]) >= 0x80) {
                AppendHex(out, static_cast<unsigned char>(b[0]));
            } else if (c < 0x20) {
                AppendHex(out, static_cast<unsigned char>(c));
            } else {
                out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
            }
        }
    }
}

// Destinations whose text is not part of the document.
bool SkippedDestination(const QByteArray& word) {
    static const char* const kWords[] = {
        "fonttbl", "colortbl",  "stylesheet",        "info",    "pict",      "header",    "footer",
        "object",  "listtable", "listoverridetable", "rsidtbl", "generator", "themedata", "latentstyles"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
}

} // namespace

QByteArray RtfFromLines(const QStringList& lines) {
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 MS Sans Serif;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    for (const QString& line : lines) {
        AppendText(out, line);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

bool IsRtf(QByteArrayView bytes) {
    return bytes.startsWith("{\\rtf");
}

QStringList LinesFromRtf(QByteArrayView rtf) {
    QStringList lines;
    QString line;
    QByteArray pending; // code-page bytes not yet decoded
    auto flushBytes = [&] {
        if (!pending.isEmpty()) {
            line += AnsiToString(QByteArrayView(pending));
            pending.clear();
        }
    };
    auto endLine = [&] {
        flushBytes();
        lines.append(line);
        line.clear();
    };
    // Group stack: whether the group's text is dropped, and its \uc count.
    struct Group {
        bool skip;
        int uc;
    };
    // The base entry is never popped, so a stray '}' cannot empty the stack and groups.back()
    // stays valid.
    QList<Group> groups{{false, 1}};
    int toSkip = 0; // fallback characters still to drop after \uN
    // Set by '{' and cleared by the next token. A destination word is recognised only as the first
    // thing in its group: {\fonttbl ...} is skipped, but \fonttbl later in a group is not.
    bool groupStart = false;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const char c = rtf[i];
        Group& g = groups.back();
        if (c == '{') {
            groups.append({g.skip, g.uc});
            groupStart = true;
            toSkip = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) groups.removeLast();
            groupStart = false;
            toSkip = 0;
            ++i;
            continue;
        }
        // Raw line breaks are only formatting in RTF; only \par and \line end lines.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (c != '\\') {
            if (toSkip > 0)
                --toSkip;
            else if (!g.skip)
                pending += c;
            ++i;
            continue;
        }
        // A control word or symbol.
        if (i + 1 >= n) break;
        const char d = rtf[i + 1];
        if (d == '\'') {
            bool ok = false;
            // \'hh needs two hex digits. If they are missing or not hex, ok stays false and
            // nothing is added, although i still advances by four.
            const int b = i + 3 < n ? QByteArray(rtf.data() + i + 2, 2).toInt(&ok, 16) : 0;
            i += 4;
            if (toSkip > 0)
                --toSkip;
            else if (ok && !g.skip)
                pending += static_cast<char>(b);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            i += 2;
            if (d == '*') {
                g.skip = true;
            } else if (toSkip > 0) {
                --toSkip;
            } else if (!g.skip) {
                if (d == '\\' || d == '{' || d == '}')
                    pending += d;
                else if (d == '~')
                    pending += ' ';
                else if (d == '_')
                    pending += '-';
            }
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word(rtf.data() + i + 1, j - i - 1);
        qsizetype k = j;
        // The parameter is an optional '-' followed by digits. A lone '-' still counts as a
        // parameter, and toInt gives 0 for it.
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
        while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        bool hasParam = k > j;
        const int param = hasParam ? QByteArray(rtf.data() + j, k - j).toInt() : 0;
        if (k < n && rtf[k] == ' ') ++k; // the delimiting blank belongs to the word
        i = k;
        if (atGroupStart && SkippedDestination(word)) {
            g.skip = true;
            continue;
        }
        if (g.skip) continue;
        if (word == "par" || word == "line") {
            endLine();
        } else if (word == "tab") {
            pending += '\t';
        } else if (word == "uc" && hasParam) {
            g.uc = param;
        } else if (word == "u" && hasParam) {
            flushBytes();
            line += QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            toSkip = g.uc;
        }
    }
    flushBytes();
    // Text after the last \par becomes a final line; a trailing \par adds no empty line.
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

QStringList ReportLinesFromFile(QByteArrayView bytes) {
    if (IsRtf(bytes)) return LinesFromRtf(bytes);
    // CR LF is normalised and one trailing newline is removed, so "a\nb\n" gives two lines and an
    // empty file gives none.
    QString text = DecodeUtf8OrAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

QString ReportFileName(const QString& chosen) {
    return WithDefaultExtension(chosen, QStringLiteral("rtf"));
}

bool SaveReport(const QString& path, const QStringList& lines, QString& error) {
    QString reason;
    bool created = false;
    if (WriteWholeFile(path, RtfFromLines(lines), &reason, &created)) return true;
    error = WholeFileFailureText(path, reason, created);
    return false;
}

bool LoadReport(const QString& path, QStringList& lines, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    lines = ReportLinesFromFile(file.readAll());
    return true;
}

} // namespace varnel
