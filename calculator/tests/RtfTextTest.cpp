#include "calculator/RtfText.h"
#include "platform/testing/ReferenceTool.h"

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace testing;

// Report lines with what the rich text must escape or encode: TABs, Turkish letters (code page
// bytes), braces and backslashes, a character outside the code page, empty lines, leading blanks.
const QStringList kLines{
    QStringLiteral("INVERSE 3-D HELMERT SOLUTION"),
    QString(),
    QStringLiteral("No\tXwgs\tYwgs\t"),
    QStringLiteral("Çığ Şeker İzmir ğüöÖÜ\t4208830.512\t-2.5"),
    QStringLiteral("{braces} and \\back\\slash"),
    QStringLiteral("  two blanks, then Ω and €"),
    QString(),
    QStringLiteral("PLEASE TEST THE PARAMETERS BEFORE USE"),
};

TEST(RtfText, WritesTheCodePageAndReadsItsLinesBack) {
    const QByteArray rtf = RtfFromLines(kLines);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254"));
    EXPECT_TRUE(rtf.contains("\\fcharset162"));
    EXPECT_TRUE(rtf.contains("\\'c7\\'fd\\'f0")); // Ç ı ğ as Windows-1254 bytes
    EXPECT_TRUE(rtf.contains("\\u937?"));         // Ω is not in the code page
    for (char c : rtf)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "rich text is 7-bit";
    EXPECT_TRUE(IsRtf(rtf));
    EXPECT_EQ(LinesFromRtf(rtf), kLines);
    EXPECT_EQ(ReportLinesFromFile(rtf), kLines);
}

// unrtf's HTML output keeps every character (its text output maps the code page's letters wrongly):
// <br> ends a line, a TAB is a run of &nbsp;, a run of blanks is one.
TEST(RtfText, UnrtfReadsTheSameLines) {
    VARNEL_REQUIRE_TOOL("unrtf");
    const auto html = RunTool("unrtf", {"--html", "/dev/stdin"}, RtfFromLines(kLines).toStdString());
    ASSERT_TRUE(html.has_value());
    QString body = QString::fromUtf8(html->data(), qsizetype(html->size()));
    body = body.mid(body.indexOf("<body>") + 6);
    body = body.left(body.indexOf("</body>"));
    body.remove(QRegularExpression("<font[^>]*>|</font>"));
    body.replace(QRegularExpression("(&nbsp;)+\\n?"), "\t");
    body.remove('\n');
    const std::pair<const char*, const char*> entities[] = {
        {"&Ccedil;", "Ç"}, {"&ccedil;", "ç"}, {"&Ouml;", "Ö"}, {"&ouml;", "ö"},
        {"&Uuml;", "Ü"},   {"&uuml;", "ü"},   {"&euro;", "€"}, {"&Omega;", "Ω"},
        {"&lt;", "<"},     {"&gt;", ">"},     {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        body.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    QRegularExpression numeric("&#(\\d+);");
    for (auto m = numeric.match(body); m.hasMatch(); m = numeric.match(body))
        body.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    QStringList lines = body.split("<br>");
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    // HTML folds runs of blanks into one.
    QStringList expected = kLines;
    for (QString& l : expected)
        l.replace(QRegularExpression(" +"), " ");
    EXPECT_EQ(lines, expected);
}

TEST(RtfText, ReadsPlainTextAndForeignRichText) {
    EXPECT_EQ(ReportLinesFromFile("a\tb\r\nc\r\n"), QStringList({"a\tb", "c"}));
    EXPECT_EQ(ReportLinesFromFile(StringToAnsi(QStringLiteral("ş\nğ"))), QStringList({"ş", "ğ"}));
    // Another writer's header: fonts, colours, document information and a \* destination dropped.
    const QByteArray foreign = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                               "{\\colortbl ;\\red255\\green0\\blue0;}{\\info{\\title T}}"
                               "{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 "
                               "Tek\\'fe \\b kal\\'fdn\\b0\\par\r\nA\\line B\\u287\\'3f\\par\r\n}";
    EXPECT_EQ(LinesFromRtf(foreign), QStringList({"Tekş kalın", "A", "Bğ"}));
}

TEST(RtfText, FileNamesSavingAndLoading) {
    const std::pair<const char*, const char*> names[] = {{"/tmp/report", "/tmp/report.rtf"},
                                                         {"/tmp/report.TXT", "/tmp/report.TXT"},
                                                         {"/tmp/a.b/report", "/tmp/a.b/report.rtf"},
                                                         {"", ""}};
    for (const auto& [chosen, saved] : names)
        EXPECT_EQ(ReportFileName(chosen), saved) << chosen;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Rich text whatever the extension.
    const QString path = dir.filePath("report.TXT");
    QString error;
    ASSERT_TRUE(SaveReport(path, kLines, error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsRtf(file.readAll()));
    QStringList lines;
    ASSERT_TRUE(LoadReport(path, lines, error));
    EXPECT_EQ(lines, kLines);

    // A folder cannot be written or read as a report: a message, nothing changed.
    EXPECT_FALSE(SaveReport(dir.path(), kLines, error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(SaveReport(dir.filePath("missing/report.rtf"), kLines, error));
    EXPECT_FALSE(error.isEmpty());
    lines = {"kept"};
    EXPECT_FALSE(LoadReport(dir.filePath("none.rtf"), lines, error));
    EXPECT_EQ(lines, QStringList({"kept"}));
}

} // namespace
} // namespace varnel
