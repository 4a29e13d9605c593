// The offsets window's plain code: the log record's bytes (decoded by Python's cp1254 codec), the
// settings keys, and the strict steps of the checks.
#include "survey/OffsetValues.h"

#include "platform/ConvertError.h"
#include "platform/IniFile.h"
#include "platform/testing/ReferenceTool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// The location and surveyor hold non-ASCII letters so that the log and settings tests exercise the
// ANSI bytes; A plus C is 1.20 + 1.78 = 2.98 against B 3.00.
TOffsetTexts Sample() {
    TOffsetTexts t;
    t.OffsetA = "1.20";
    t.OffsetB = "3.00";
    t.OffsetC = "1.78";
    t.SV = "1500";
    t.TideHt = "0.35";
    t.Location = QStringLiteral("İzmir Körfezi");
    t.SurveyBoat = "Deniz 2";
    t.Surveyor = QStringLiteral("Ayşe Çelik");
    return t;
}

// The lines of a file as Python's cp1254 codec reads them, split at CR LF; fails the test when a
// bare LF or CR is left inside a line.
QStringList DecodedLines(const QString& path) {
    // The script reads the raw bytes, decodes them all at once, splits only at CR LF and prints
    // the list as a JSON array on standard output.
    const char* script = "import json, sys\n"
                         "text = open(sys.argv[1], 'rb').read().decode('cp1254')\n"
                         "lines = text.split('\\r\\n')\n"
                         "assert not any('\\r' in l or '\\n' in l for l in lines)\n"
                         "sys.stdout.write(json.dumps(lines))\n";
    // An empty optional means the tool gave no usable output.
    const std::optional<std::string> out =
        varnel::testing::RunTool("/usr/bin/python3", {"-c", script, path.toStdString()}, "");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only return from functions
    // returning void.
    EXPECT_TRUE(out) << "python3 could not decode " << path.toStdString();
    QStringList lines;
    // On failure the empty list makes the caller's comparison fail as well, showing what was
    // expected.
    if (!out) return lines;
    // A reply that is not valid JSON parses to a null document whose array is empty, so no lines
    // are returned.
    for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray::fromStdString(*out)).array())
        lines << v.toString();
    return lines;
}

// The third argument chooses the profile text for the sound velocity and the fourth the Turkish
// labels: (false, true) gives a Turkish record with the typed 1500, and (true, false) gives an
// English record naming the profile.
TEST(OffsetValuesLog, TwoRecordsInOneDayDecodedAsCp1254) {
    VARNEL_REQUIRE_TOOL("python3");
    QTemporaryDir dir;
    const QString log = dir.filePath("2024-05-01 Offsets.log");
    const TOffsetTexts t = Sample();
    // Both records go to the same file, so the second append must add to the file rather than
    // replace it.
    ASSERT_TRUE(AppendOffsetsLog(log, OffsetsLogRecord(t, "2024-05-01 090530000", false, true)));
    ASSERT_TRUE(AppendOffsetsLog(log, OffsetsLogRecord(t, "2024-05-01 091000000", true, false)));
    // The first record's two leading CR LF make the two empty lines at the start of the file.
    const QStringList expected = {
        "",
        "",
        QStringLiteral("Varnel Sondara - veri işleme için gerekli değerler"),
        QStringLiteral("Zaman.......................................\t=2024-05-01 090530000"),
        QStringLiteral("Yer.........................................\t=İzmir Körfezi"),
        QStringLiteral("Ölçme botu..................................\t=Deniz 2"),
        QStringLiteral("Transduser su kesimi (A)....................\t=1.20"),
        QStringLiteral("Transduser ile GPS anteni arası mesafe (B)..\t=3.00"),
        QStringLiteral("Sudan antene olan mesafe (C)................\t=1.78"),
        QStringLiteral("Ses hızı....................................\t=1500"),
        QStringLiteral("Su kotu.....................................\t=0.35"),
        QStringLiteral("Ölçen.......................................\t=Ayşe Çelik"), // ends the record
        "", // the next record's two CR LF leave one empty line
        QStringLiteral("Varnel Sondara - offsets essential for post processing"),
        QStringLiteral("Time..............................\t=2024-05-01 091000000"),
        QStringLiteral("Survey Location...................\t=İzmir Körfezi"),
        QStringLiteral("Survey Boat.......................\t=Deniz 2"),
        QStringLiteral("Transducer Draft (A)..............\t=1.20"),
        QStringLiteral("Transducer - Antenna Offset (B)...\t=3.00"),
        QStringLiteral("Antenna Height Above Water (C)....\t=1.78"),
        QStringLiteral("Sound Velocity....................\t=Sound velocity profile used"),
        QStringLiteral("Tide Height.......................\t=0.35"),
        QStringLiteral("Surveyor..........................\t=Ayşe Çelik"), // no line end after the last
    };
    // Decoding with cp1254 shows that the file holds the letters in that code page, one byte per
    // letter.
    const QStringList lines = DecodedLines(log);
    EXPECT_EQ(lines, expected);
    for (const QString& line : lines) {
        if (line.contains('\t')) {
            // Turkish labels are dotted out to 44 characters before the tab and English ones to
            // 34, so every value starts in a fixed column. Lines without a tab, such as the
            // headers and empty lines, are skipped.
            EXPECT_TRUE(line.indexOf('\t') == 34 || line.indexOf('\t') == 44) << line.toStdString();
        }
    }
}

TEST(OffsetValuesLog, TheProfileTextFollowsTheLanguageAndTheValuesStayAsTyped) {
    TOffsetTexts t = Sample();
    // Spaces and the decimal form are kept, so the record writes the text exactly as typed, not a
    // parsed number.
    t.SV = " 1500.0 ";
    EXPECT_TRUE(
        OffsetsLogRecord(t, "x", false, false).contains("Sound Velocity....................\t= 1500.0 "));
    // The record is compared as encoded bytes, so its non-ASCII letters appear as escapes here.
    EXPECT_TRUE(OffsetsLogRecord(t, "x", true, true).contains("\t=Ses h\xFDz\xFD profili kullan\xFDld\xFD"));
    EXPECT_TRUE(OffsetsLogRecord(t, "x", false, true).startsWith("\r\n\r\nVarnel Sondara - veri i\xFEleme"));
    // The record ends without a line break; the next record's leading CR LF pair closes the last
    // line.
    EXPECT_FALSE(OffsetsLogRecord(t, "x", false, true).endsWith("\r\n"));
}

TEST(OffsetValuesLog, ALogThatCannotBeOpenedReportsFailure) {
    QTemporaryDir dir;
    // The missing subfolder is not created, so the append fails.
    EXPECT_FALSE(AppendOffsetsLog(dir.filePath("missing/x.log"), "record"));
    EXPECT_FALSE(AppendOffsetsLog(dir.path(), "record")); // a folder
}

// Each key is padded with spaces to 13 characters before '='; "SurveyLocation" is 14 long and gets
// no padding.
TEST(OffsetValuesSettings, KeysWrittenPaddedAndReadBare) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("Sondara.INI"));
    const TOffsetTexts t = Sample();
    ASSERT_TRUE(WriteOffsetsSettings(ini, t, "2024-05-01 090530000"));
    QFile file(ini.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The order of the keys, the CR LF line ends and the ANSI bytes of the names are all part of
    // the expected text.
    EXPECT_TRUE(bytes.contains("[ECHOSOUNDER_OFFSETS]\r\n"
                               "Offset A     =1.20\r\n"
                               "Offset B     =3.00\r\n"
                               "Offset C     =1.78\r\n"
                               "SV           =1500\r\n"
                               "Tide Height  =0.35\r\n"
                               "Time         =2024-05-01 090530000\r\n"
                               "Surveyor     =Ay\xFE\x65 \xC7\x65lik\r\n"
                               "SurveyBoat   =Deniz 2\r\n"
                               "SurveyLocation=\xDDzmir K\xF6rfezi"))
        << bytes.toStdString();
    const TOffsetTexts read = ReadOffsetsSettings(ini);
    EXPECT_EQ(read.OffsetA, t.OffsetA);
    EXPECT_EQ(read.OffsetB, t.OffsetB);
    EXPECT_EQ(read.OffsetC, t.OffsetC);
    EXPECT_EQ(read.SV, t.SV);
    EXPECT_EQ(read.TideHt, t.TideHt);
    EXPECT_EQ(read.Location, t.Location);
    EXPECT_EQ(read.SurveyBoat, t.SurveyBoat);
    EXPECT_EQ(read.Surveyor, t.Surveyor);
    // A second write rewrites the keys where they stand.
    TOffsetTexts changed = t;
    changed.OffsetA = "1.25";
    ASSERT_TRUE(WriteOffsetsSettings(ini, changed, "t"));
    EXPECT_EQ(ReadOffsetsSettings(ini).OffsetA, "1.25");
    // Nine keys: A, B, C, SV, Tide Height, Time, Surveyor, SurveyBoat and SurveyLocation, so
    // rewriting them adds no duplicates.
    EXPECT_EQ(ini.ReadSection("ECHOSOUNDER_OFFSETS").size(), 9);
    // Missing keys read empty.
    const TOffsetTexts empty = ReadOffsetsSettings(TIniFile(dir.filePath("none.INI")));
    EXPECT_TRUE(empty.OffsetA.isEmpty() && empty.Location.isEmpty());
}

// The offsets in use: what the event log's note says of a change, and what is stored.
TEST(OffsetValuesInUse, TheNoteNamesTheValuesThatChangedAndTheStoreKeepsAKeyWithoutAValue) {
    // Each value in use pairs the parsed number with the text it came from; the note prints the
    // text, the comparison uses the number.
    const auto offset = [](double value, const char* text) { return TOffsetInUse{value, text}; };
    TOffsetsInUse start;
    start.OffsetA = offset(0.5, "0.5");
    start.OffsetC = offset(2.0, "2.0");
    start.SV = offset(1500, "1500");
    start.TideHt = offset(0.1, "0.10");
    // Each copy of the start values changes just one field, so each note has exactly one entry to
    // report.
    TOffsetsInUse draft = start, same = start, gone = start;
    // The note shows " 0.9 " as "0.9 m", so the text is trimmed before printing.
    draft.OffsetA = offset(0.9, " 0.9 ");
    // Same value with a different text: the note is empty, because only a change of value counts.
    same.TideHt = offset(0.1, "0.1"); // another text for the same value
    gone.OffsetC.reset();             // the antenna height's text is no number any more
    const struct {
        const char* what;
        const TOffsetsInUse &before, &now;
        const char* note;
    } cases[] = {
        {"the first values", TOffsetsInUse{}, start,
         "Offsets in use: A 0.5 m, C 2.0 m, SV 1500 m/s, Tide Ht 0.10 m"},
        {"a changed draft", start, draft, "Offsets in use: A 0.9 m (was 0.5 m)"},
        {"an antenna height gone", start, gone, "Offsets in use: C none (was 2.0 m)"},
        {"the same value", start, same, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetsInUseNote(c.before, c.now).toStdString(), c.note) << c.what;

    QTemporaryDir dir;
    TIniFile ini(dir.filePath("Sondara.INI"));
    ASSERT_TRUE(WriteOffsetsSettings(ini, Sample(), "t"));
    // Only values that are present overwrite their keys: A, SV and tide take the new texts, while
    // C (reset) and B keep what Sample wrote, giving 0.5, 3.00, 1.78, 1500, 0.10.
    ASSERT_TRUE(WriteOffsetsInUse(ini, gone));
    const TOffsetTexts stored = ReadOffsetsSettings(ini);
    EXPECT_EQ(QStringList({stored.OffsetA, stored.OffsetB, stored.OffsetC, stored.SV, stored.TideHt}),
              QStringList({"0.5", "3.00", "1.78", "1500", "0.10"}));
    EXPECT_EQ(ini.ReadSection("ECHOSOUNDER_OFFSETS").size(), 9);
}

TEST(OffsetValuesCheck, StrictStepsOnDoubles) {
    // Step 7 raises the class library's error for text that passed the scan.
    TOffsetTexts t = Sample();
    // The trailing letter passes the scan step, and the strict conversion then throws.
    t.OffsetB = "3.00m";
    try {
        CheckOffsets(t, true);
        ADD_FAILURE() << "3.00m converted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'3.00m' is not a valid floating point value");
    }
    // The tide is only scanned: "0.35m" and hexadecimal text pass.
    t = Sample();
    t.TideHt = "0.35m";
    // The tide's text gets no strict conversion, so a unit suffix does not stop the check.
    EXPECT_TRUE(CheckOffsets(t, true).Passed);
    // "nan" and "inf" are not numbers at step 5 (a NaN velocity passed both range checks before).
    for (const char* text : {"nan", "inf", "-INF", "NaN(1)"}) {
        t = Sample();
        t.SV = text;
        const TOffsetsCheck check = CheckOffsets(t, false);
        EXPECT_FALSE(check.Passed) << text;
        EXPECT_EQ(check.Message, "Failed! Recheck SV value") << text;
        EXPECT_EQ(check.Focus, TOffsetEdit::SV) << text;
    }
    t = Sample();
    // 1e400 is past the largest double, so its conversion fails and focus goes to SV.
    t.SV = "1e400"; // a number, but no double
    EXPECT_EQ(CheckOffsets(t, false).Focus, TOffsetEdit::SV);
}

} // namespace
