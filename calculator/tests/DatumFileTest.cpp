// The ".datum" file: ten lines in file order, Windows-1254 with CR LF, values verbatim.
#include "calculator/DatumFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using varnel::DatumDefinition;

// name, ds, rx, ry, rz, dx, dy, dz, a, 1/f
const DatumDefinition kEd50{"ED50 TÜRKİYE", "0.0", "", "-1.2", "", "-87", "-98", "-121", "6378388", "297"};

// The writer's exact bytes are checked first, and then those same bytes go back through the
// parser. A fault in either direction shows this way. The round trip works because the ten fields
// map to ten lines in the order given in the comment above kEd50.
TEST(DatumFile, WritesTenCrLfLinesInFileOrderAndReadsThemBackVerbatim) {
    const QByteArray bytes = varnel::DatumFileBytes(kEd50);
    // 'Ü' and 'İ' are single bytes of code page 1254; empty fields keep their lines.
    EXPECT_EQ(bytes, QByteArray("ED50 T\xDC"
                                "RK\xDD"
                                "YE\r\n0.0\r\n\r\n-1.2\r\n\r\n-87\r\n-98\r\n-121\r\n6378388\r\n297\r\n"));
    EXPECT_EQ(varnel::ParseDatumFile(bytes), kEd50);
    // A default DatumDefinition has ten empty fields, and they still give ten CR LF pairs. The
    // line count never shrinks, so a reader can find each value by its position alone.
    const DatumDefinition empty;
    EXPECT_EQ(varnel::DatumFileBytes(empty), QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(varnel::ParseDatumFile(varnel::DatumFileBytes(empty)), empty);
}

// Each case hands raw bytes to the parser. The three marked cases encode the same ten lines, so
// only the mark decides how they decode. Without a mark the bytes are read as code page 1254.
TEST(DatumFile, ReadsShortLongAndMarkedFiles) {
    // With WriteBom the encoder puts the UTF-16 byte-order mark before its first output, and that
    // mark is what the parser must detect.
    QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf16be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    const QString tenLines = QString::fromUtf8("ŞİŞLİ\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    const DatumDefinition marked{QString::fromUtf8("ŞİŞLİ"), "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    struct Case {
        const char* what;
        QByteArray bytes;
        DatumDefinition expected;
    };
    const Case cases[] = {
        {"three lines fill name, ds and rx; the rest empty",
         "NAME\r\n1.5\r\n0.3\r\n",
         {"NAME", "1.5", "0.3", "", "", "", "", "", "", ""}},
        {"lines after the tenth ignored, LF ends, blanks kept",
         "N\n 1 \n2\n3\n4\n5\n6\n7\n8\n9\nextra\nmore\n",
         {"N", " 1 ", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"no final line end, a lone CR", "A\rB", {"A", "B", "", "", "", "", "", "", "", ""}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + tenLines.toUtf8(), marked},
        {"UTF-16 LE byte-order mark", QByteArray(utf16le.encode(tenLines)), marked},
        {"UTF-16 BE byte-order mark", QByteArray(utf16be.encode(tenLines)), marked},
        {"without a mark the bytes are code page 1254",
         "\xDE\xDD\r\n",
         {QString::fromUtf8("Şİ"), "", "", "", "", "", "", "", "", ""}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        // The loop reports every failure at one shared line, so the trace labels each failure with
        // its case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(varnel::ParseDatumFile(c.bytes), c.expected);
    }
}

// A file is written into a temporary folder and its bytes on disk are compared with
// DatumFileBytes. The failing paths are then checked to report their path in the error message.
TEST(DatumFile, FilesThatCannotBeReadOrWrittenSaySo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ed50.datum");
    QString error;
    ASSERT_TRUE(varnel::WriteDatumFile(path, kEd50, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), varnel::DatumFileBytes(kEd50));
    DatumDefinition read;
    ASSERT_TRUE(varnel::ReadDatumFile(path, read, error));
    EXPECT_EQ(read, kEd50);

    // Folders that do not exist sit above this path, so both creating and opening the file fail.
    const QString missing = dir.filePath("no/such/folder/x.datum");
    EXPECT_FALSE(varnel::WriteDatumFile(missing, kEd50, error));
    EXPECT_TRUE(error.startsWith("Cannot create file \"" + missing + "\".")) << error.toStdString();
    // untouched starts as a copy of kEd50, so the check below proves that a failed read leaves its
    // output argument unchanged.
    DatumDefinition untouched = kEd50;
    EXPECT_FALSE(varnel::ReadDatumFile(missing, untouched, error));
    EXPECT_TRUE(error.startsWith("Cannot open file \"" + missing + "\".")) << error.toStdString();
    EXPECT_EQ(untouched, kEd50);
    // A folder in the file's place: the save fails and the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.datum"));
    // Both expectations hold the write to failure, and the folder in the file's place is still a
    // folder afterwards.
    EXPECT_FALSE(varnel::WriteDatumFile(dir.filePath("taken.datum"), kEd50, error));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.datum")).isDir());
}

} // namespace
