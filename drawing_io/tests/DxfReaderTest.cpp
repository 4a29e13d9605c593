// The DXF reader: group-pair mechanics on hand-written files (line ends, right-aligned codes, a
// byte-order mark, values "0", missing ENDBLK, lower-case names), the layer and block passes, the
// messages, and the text decoding of names and texts.
#include "drawing_io/DxfReader.h"
#include "drawing_io/DxfGroups.h"
#include "drawing_io/DxfImport.h"
#include "drawing_io/tests/DxfFixture.h"
#include "platform/testing/ReferenceTool.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QFileInfo>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

using namespace varnel;
using namespace varnel::testing;

namespace {

// ---- the file's bytes, read in windows

// Lines of 3 KB, each naming its number, read through small windows: a few hundred lines make many.
constexpr std::size_t kTestWindow = 64 << 10;
constexpr std::size_t kTestKeepBehind = 128 << 10;

std::string NumberedLine(int i) {
    return "line " + std::to_string(i) + ' ' + std::string(3000, 'x');
}

QByteArray NumberedLines(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray::fromStdString(NumberedLine(i)) + "\r\n";
    return bytes;
}

TEST(DxfFileBytes, LinesAcrossReadWindowsAndPassesGoingBackReadWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.dxf");
    const QByteArray bytes =
        NumberedLines(600); // 1.8 MB: windows read in, released behind, lines across edges
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    TDxfFileBytes file(kTestWindow, kTestKeepBehind);
    ASSERT_TRUE(file.Open(path.toStdString()));
    ASSERT_EQ(file.Size(), std::size_t(bytes.size()));
    TDxfCursor cursor(file);
    for (int pass = 0; pass < 2; ++pass) { // the second pass goes back over released pages
        cursor.Seek(0);
        std::string_view line;
        int n = 0;
        while (cursor.NextLine(line)) {
            ASSERT_EQ(line, NumberedLine(n)) << "pass " << pass;
            ++n;
        }
        EXPECT_EQ(n, 600);
    }
}

TEST(DxfFileBytes, AFileCutShortWhileReadGivesZeroBytesNotAFault) {
    // Another program truncating the file during an import used to stop the program (SIGBUS on a
    // mapping of the file).
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.dxf");
    const QByteArray bytes = NumberedLines(200); // 600 KB: more than the first window
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    TDxfFileBytes file(kTestWindow, kTestKeepBehind);
    ASSERT_TRUE(file.Open(path.toStdString()));
    ASSERT_TRUE(QFile::resize(path, 1000));
    TDxfCursor cursor(file);
    std::string_view line;
    int lines = 0;
    while (cursor.NextLine(line))
        ++lines;
    EXPECT_GT(lines, 0);
}

// ---- helpers without a canvas

TEST(DxfGroups, TrimBlanksRemovesBlanksTabsAndCarriageReturnsOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  0", "0"},    // right-aligned group code
        {" 10\r", "10"}, // CR LF line end
        {"\t LINE \t\r", "LINE"},
        {"a b", "a b"},         // inner blanks stay
        {"\v x \f", "\v x \f"}, // other white space is not trimmed
        {" \r\t", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        TrimBlanks(s);
        EXPECT_EQ(s, c.out) << '"' << c.in << '"';
        EXPECT_EQ(TrimBlanks(std::string_view(c.in)), c.out);
    }
}

TEST(DxfGroups, NumbersReadAsTheCLibraryReadsTheirLeadingPart) {
    const struct {
        const char* text;
        double value;
    } reals[] = {
        {"12.5", 12.5},
        {"-3", -3},
        {"+4.25", 4.25},
        {"1e3", 1000},
        {".5", 0.5},
        {"12abc", 12},
        {"0x10", 16}, // hexadecimal, as strtod reads it
        {"abc", 0},
        {"", 0},
        {" 7", 7},
        {"1,5", 1}, // the decimal separator is '.' in every locale
        // Values that are not finite read as 0, so no NaN or infinity reaches a shape.
        {"nan", 0},
        {"inf", 0},
        {"-infinity", 0},
        {"1e999", 0},
    };
    for (const auto& r : reals)
        EXPECT_EQ(DxfAtof(r.text), r.value) << r.text;

    const struct {
        const char* text;
        int value;
    } ints[] = {{"10", 10},
                {"+5", 5},
                {"-3", -3},
                {"62x", 62},
                {"abc", 0},
                {"", 0},
                {"010", 10},
                {"99999999999", INT_MAX},
                {"-99999999999", INT_MIN},
                {"7.9", 7}};
    for (const auto& i : ints)
        EXPECT_EQ(DxfAtol(i.text), i.value) << i.text;
}

TEST(DxfGroups, ColourIndexTable) {
    const struct {
        int index;
        int color;
    } cases[] = {
        {1, 0x0000FF},   {2, 0x00FFFF},   {3, 0x00FF00}, {4, 0xFFFF00}, {5, 0xFF0000},
        {6, 0xFF00FF},   {7, 0xFFFFFF},   {8, 0x808080}, {9, 0xC0C0C0}, {10, 0x1272AA},
        {100, 0xB474A4}, {255, 0xCBDBEF},                           // computed range, not a standard palette
        {0, -1},         {256, -1},       {-3, -1},      {257, -1}, // by block, by layer, off, out of range
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfColorIndexToColor(c.index), c.color) << c.index;
}

TEST(DxfGroups, MTextCodesAreStripped) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Codes without an argument: \P is a paragraph break (a blank), \L \O \K stand alone.
        {"First\\PSecond line", "First Second line"},
        {"\\LUnder\\l and \\Oover\\o \\Kgone\\k", "Under\\l and over\\o gone\\k"},
        // Codes with an argument run to their ';' (or a blank).
        {"{\\fArial|b1;Text}", "Text"},
        {"\\H2.5x;Big \\C1;red", "Big red"},
        {"\\A1;\\W0.8;\\Q15;\\T1.1;\\pxqc;\\Fromans;x", "x"},
        {"\\H2 Big", "Big"}, // a blank also ends the argument
        {"a\\S1/2;b", "ab"},
        {"back\\\\slash", "back\\slash"},
        {"keep \\~ and \\U+00E7 and %%d", "keep \\~ and \\U+00E7 and %%d"},
        {"trailing\\", "trailing\\"},
        // Bare braces group formatting and are dropped; escaped ones are literal braces.
        {"{HARBOUR PLAN} Survey", "HARBOUR PLAN Survey"},
        {"{\\C1;red} and {\\H2x;{nested}}", "red and nested"},
        {"\\{literal\\} {group}", "{literal} group"},
        {"\\\\{x}", "\\x"}, // an escaped backslash, then a bare brace
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMTextCodes(c.in), c.out)
            << c.in; // TEXT has no grouping: its braces are text, also after a backslash.
    EXPECT_EQ(StripMTextCodes("{HARBOUR} \\{1\\} \\C1;x", false), "{HARBOUR} \\{1\\} x");
}

// ---- the reader

class DxfReader : public DxfFixture {};

const char kTwoSections[] = "0\nSECTION\n2\nTABLES\n"
                            "0\nTABLE\n2\nLAYER\n70\n1\n"
                            "0\nLAYER\n2\nRoads\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                            "0\nENDTAB\n0\nENDSEC\n"
                            "0\nSECTION\n2\nENTITIES\n"
                            "0\nLINE\n8\nRoads\n10\n1.5\n20\n2.5\n30\n0.0\n11\n3.5\n21\n4.5\n31\n0.0\n"
                            "0\nCIRCLE\n8\n0\n10\n5\n20\n6\n40\n2\n"
                            "0\nENDSEC\n0\nEOF\n";

// Group codes padded to three characters, blanks and tabs after the values, CR LF line ends.
QByteArray RightAlignedCrLf(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (i % 2 == 0)
            out += QByteArray(3 - std::min<qsizetype>(3, lines[i].size()), ' ') + lines[i];
        else
            out += lines[i] + " \t";
        out += "\r\n";
    }
    return out;
}

TEST_F(DxfReader, CrLfAndRightAlignedCodesReadLikeLfAndLeftAligned) {
    const QStringList expected{"3 _dxf_Roads 0000ff 1.5 2.5 3.5 4.5", "19 _dxf_0 000000 5 6 2"};
    ASSERT_TRUE(Load(kTwoSections, "lf.dxf"));
    EXPECT_EQ(DumpShapes(*canvas), expected);

    SetUp();
    const QByteArray crlf = RightAlignedCrLf(kTwoSections);
    ASSERT_TRUE(crlf.contains(" 10 \t\r\n") == false && crlf.contains(" 10\r\n1.5 \t\r\n"));
    ASSERT_TRUE(Load(crlf, "crlf.dxf"));
    EXPECT_EQ(DumpShapes(*canvas), expected);
}

TEST_F(DxfReader, ByteOrderMarkAndSectionsInAnyOrder) {
    // ENTITIES first, right after the mark; the layer table after it still colours the layer.
    const QByteArray file =
        QByteArray("\xEF\xBB\xBF") + Section("ENTITIES", "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n") +
        Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n5\n0\nENDTAB\n") + "0\nEOF\n";
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(DumpShapes(*canvas), QStringList{"3 _dxf_A ff0000 0 0 1 1"});
}

TEST_F(DxfReader, AValueZeroNeverStartsARecord) {
    // ENDBLK and SEQEND on layer "0" end with the value 0; a TEXT reads "0"; two LAYER records in
    // a row. Every record after them is still read.
    const QByteArray file = Section("TABLES", "0\nTABLE\n2\nLAYER\n70\n2\n"
                                              "0\nLAYER\n2\nOne\n70\n0\n62\n0\n"
                                              "0\nLAYER\n2\nTwo\n70\n0\n62\n3\n"
                                              "0\nENDTAB\n") +
                            Section("BLOCKS", "0\nBLOCK\n8\n0\n2\nA\n70\n0\n10\n0\n20\n0\n"
                                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                                              "0\nENDBLK\n8\n0\n"
                                              "0\nBLOCK\n2\nB\n8\n0\n"
                                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n1\n"
                                              "0\nENDBLK\n5\n1F\n8\n0\n") +
                            Section("ENTITIES", "0\nTEXT\n8\nTwo\n10\n1\n20\n2\n40\n3\n1\n0\n"
                                                "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
                                                "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n"
                                                "0\nVERTEX\n8\n0\n10\n0\n20\n0\n"
                                                "0\nVERTEX\n8\n0\n10\n1\n20\n1\n"
                                                "0\nSEQEND\n8\n0\n"
                                                "0\nINSERT\n2\nB\n8\n0\n10\n10\n20\n10\n"
                                                "0\nLINE\n10\n7\n20\n7\n11\n8\n21\n8\n") +
                            "0\nEOF\n";
    ASSERT_TRUE(Load(file));
    ASSERT_EQ(canvas->Blocks.size(), 2u);
    EXPECT_EQ(canvas->Blocks[0]->Name, "A");
    EXPECT_EQ(canvas->Blocks[1]->Name, "B");
    ASSERT_NE(LayerNamed("_dxf_One"), nullptr);
    EXPECT_EQ(LayerNamed("_dxf_One")->PenFg, 0);
    ASSERT_NE(LayerNamed("_dxf_Two"), nullptr);
    EXPECT_EQ(LayerNamed("_dxf_Two")->PenFg, 0x00FF00);
    EXPECT_EQ(DumpShapes(*canvas), (QStringList{
                                       "11 _dxf_Two 00ff00 1 2 3 0 |0",
                                       "3 _dxf_0 000000 0 0 5 5",
                                       "5 _dxf_0 000000 2 0 0 1 1",
                                       "3 _dxf_0 000000 10 10 10 11",
                                       "3 _dxf_0 000000 7 7 8 8",
                                   }));
}

TEST_F(DxfReader, BlocksKeepTheirLinesAndNeedEndblk) {
    const QByteArray file = Section("BLOCKS", "0\nBLOCK\n2\nX\n10\n1\n20\n2\n"
                                              "0\nLINE\n8\nW\n62\n1\n10\n3\n20\n4\n11\n5\n21\n6\n"
                                              "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n"
                                              "0\nENDBLK\n"
                                              "0\nBLOCK\n2\nY\n"
                                              "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                              "0\nBLOCK\n2\nZ\n"
                                              "0\nLINE\n10\n0\n20\n0\n11\n2\n21\n2\n"
                                              "0\nENDBLK\n"
                                              "0\nBLOCK\n2\nOpenAtEnd\n"
                                              "0\nLINE\n10\n0\n20\n0\n11\n3\n21\n3\n") +
                            EntitiesFile("0\nPOINT\n10\n0\n20\n0\n");
    ASSERT_TRUE(Load(file));
    ASSERT_EQ(canvas->Blocks.size(), 2u) << "Y and OpenAtEnd have no ENDBLK";
    const TVBlock& x = *canvas->Blocks[0];
    EXPECT_EQ(x.Name, "X");
    EXPECT_EQ(x.BaseX, 1);
    EXPECT_EQ(x.BaseY, 2);
    ASSERT_EQ(x.Shapes.size(), 1u) << "the circle is not kept";
    const auto* line = dynamic_cast<const TVLine*>(x.Shapes[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Type, stLine);
    EXPECT_EQ(line->Number, 0);
    EXPECT_EQ(line->Layer, 0);
    EXPECT_EQ(line->PenFg, 0) << "block lines are black whatever their colour group";
    EXPECT_EQ((std::array{line->X1, line->Y1, line->X2, line->Y2}), (std::array{3.0, 4.0, 5.0, 6.0}));
    const TShapeBox box = line->Bounds();
    EXPECT_EQ((std::array{box.MinX, box.MinY, box.MaxX, box.MaxY}), (std::array{3.0, 4.0, 5.0, 6.0}));
    EXPECT_EQ(canvas->Blocks[1]->Name, "Z");
    EXPECT_EQ(LayerId("_dxf_W"), -1) << "block entities make no layers";
}

TEST_F(DxfReader, NamesAreCaseSensitive) {
    // A lower-case section name is no section.
    EXPECT_FALSE(Load("0\nSECTION\n2\nentities\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n"));
    EXPECT_EQ(messages, QStringList{"DXF load failed: ENTITIES section not found"});
    EXPECT_TRUE(canvas->Shapes.empty());
    EXPECT_EQ(canvas->Layers.size(), 1u);

    // A lower-case entity type is passed over.
    messages.clear();
    EXPECT_FALSE(Load(EntitiesFile("0\nline\n10\n0\n20\n0\n11\n1\n21\n1\n")));
    EXPECT_EQ(messages, QStringList{"DXF load failed: No entities found"});
    EXPECT_TRUE(canvas->Shapes.empty());
}

TEST_F(DxfReader, MissingOrUnreadableFilesFailSilently) {
    canvas->DrawLine(0, 0, 10, 10, 0);
    canvas->WorldLeft = -5;
    EXPECT_FALSE(Import(Path("missing.dxf")));
    EXPECT_FALSE(Import(dir.path())) << "a folder";
    EXPECT_FALSE(Import(QString()));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(canvas->Shapes.size(), 1u);
    EXPECT_EQ(canvas->Layers.size(), 1u);
    EXPECT_EQ(canvas->WorldLeft, -5);
}

TEST_F(DxfReader, NoEntitiesSectionLeavesTheCanvasAndViewAlone) {
    canvas->WorldLeft = -5;
    const QByteArray file = Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1\n0\nENDTAB\n") +
                            Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nENDBLK\n") + "0\nEOF\n";
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(messages, QStringList{"DXF load failed: ENTITIES section not found"});
    EXPECT_EQ(canvas->Layers.size(), 1u);
    EXPECT_TRUE(canvas->Blocks.empty());
    EXPECT_EQ(canvas->WorldLeft, -5);
}

TEST_F(DxfReader, BinaryDxfIsRecognisedAndRefused) {
    // One written by ezdxf, and a small hand-made one: an ENTITIES section with one LINE in binary
    // groups (two-byte codes, strings ending in a zero byte, reals as eight bytes).
    const QByteArray sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    std::vector<std::pair<const char*, QString>> files;
    VARNEL_REQUIRE_TOOL("ezdxf");
    const QString written = Path(QStringLiteral("ezdxf-binary.dxf"));
    ASSERT_TRUE(RunPython(QStringLiteral("import sys, ezdxf\n"
                                         "doc = ezdxf.new('R2000')\n"
                                         "doc.modelspace().add_line((0, 0), (1, 1))\n"
                                         "doc.saveas(sys.argv[1], fmt='bin')\n"),
                          {written}));
    ASSERT_TRUE(ReadFile(written).startsWith(sentinel));
    files.emplace_back("written by ezdxf", written);
    auto group = [](int code, const QByteArray& value) {
        return QByteArray(1, static_cast<char>(code)) + QByteArray(1, '\0') + value;
    };
    auto text = [](const char* s) { return QByteArray(s, static_cast<qsizetype>(std::strlen(s)) + 1); };
    const double one = 1.0;
    const QByteArray real(reinterpret_cast<const char*>(&one), sizeof one);
    const QString handMade = Path(QStringLiteral("hand-binary.dxf"));
    ASSERT_TRUE(WriteFile(handMade, sentinel + group(0, text("SECTION")) + group(2, text("ENTITIES")) +
                                        group(0, text("LINE")) + group(8, text("0")) + group(10, real) +
                                        group(20, real) + group(11, real) + group(21, real) +
                                        group(0, text("ENDSEC")) + group(0, text("EOF"))));
    files.emplace_back("hand-made", handMade);

    canvas->DrawLine(0, 0, 10, 10, 0);
    canvas->WorldLeft = -5;
    for (const auto& [name, file] : files) {
        messages.clear();
        EXPECT_FALSE(Import(file)) << name;
        EXPECT_EQ(messages, QStringList{"DXF load failed: Binary DXF files are not supported"}) << name;
        EXPECT_EQ(canvas->Shapes.size(), 1u) << name;
        EXPECT_EQ(canvas->Layers.size(), 1u) << name;
        EXPECT_EQ(canvas->WorldLeft, -5) << name;
    }
}

TEST_F(DxfReader, NothingUsableFailsButKeepsLayersAndBlocks) {
    canvas->WorldLeft = -5;
    canvas->Dirty = false;
    const QByteArray file =
        Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nHatches\n62\n5\n0\nENDTAB\n") +
        Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n11\n1\n0\nENDBLK\n") +
        EntitiesFile("0\nHATCH\n8\nHatches\n2\nSOLID\n0\nDIMENSION\n8\n0\n"
                     "0\nSPLINE\n10\n1\n20\n1\n"                         // one control point
                     "0\nSPLINE\n10\n1\n20\n1\n10\n2\n"                  // unpaired coordinates
                     "0\nLWPOLYLINE\n10\n1\n20\n1\n20\n5\n"              // one vertex
                     "0\nPOLYLINE\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n" // one vertex
                     "0\nTEXT\n1\n\\H2;\n0\nMTEXT\n1\n\n"                // nothing left of the texts
                     "0\nINSERT\n2\nb\n");                               // block names are case-sensitive
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(messages, QStringList{"DXF load failed: No entities found"});
    EXPECT_TRUE(canvas->Shapes.empty());
    ASSERT_NE(LayerNamed("_dxf_Hatches"), nullptr);
    EXPECT_EQ(LayerNamed("_dxf_Hatches")->PenFg, 0xFF0000);
    EXPECT_EQ(canvas->Blocks.size(), 1u);
    EXPECT_EQ((std::array{canvas->WorldLeft, canvas->WorldRight}), (std::array{0.0, 1000.0}))
        << "view fitted";
    EXPECT_TRUE(canvas->Dirty);
}

TEST_F(DxfReader, LayerTableColoursAndImportedFlag) {
    const char* table = "0\nTABLE\n2\nLAYER\n"
                        "0\nLAYER\n2\nNoColour\n70\n0\n"
                        "0\nLAYER\n2\nSwitchedOff\n62\n-3\n"
                        "0\nLAYER\n2\nRed\n62\n1\n"
                        "0\nLAYER\n2\nByLayer\n62\n256\n"
                        "0\nLAYER\n70\n0\n62\n2\n" // no name: no layer
                        "0\nENDTAB\n";
    ASSERT_TRUE(Load(Section("TABLES", table) + EntitiesFile("0\nPOINT\n8\nRed\n")));
    const struct {
        const char* name;
        TColor color;
    } expected[] = {
        {"_dxf_NoColour", 0xFFFFFF}, {"_dxf_SwitchedOff", 0}, {"_dxf_Red", 0x0000FF}, {"_dxf_ByLayer", 0}};
    for (const auto& e : expected) {
        const TVLayer* layer = LayerNamed(e.name);
        ASSERT_NE(layer, nullptr) << e.name;
        EXPECT_EQ(layer->PenFg, e.color) << e.name;
        EXPECT_TRUE(layer->Imported) << e.name;
    }
    EXPECT_EQ(canvas->Layers.size(), 5u) << "Default and four named layers";
    EXPECT_EQ(canvas->CurrentLayer, LayerId("_dxf_ByLayer")) << "the last layer created becomes current";
    EXPECT_FALSE(canvas->FindLayer(0)->Imported);

    // A later import recolours the layer it made before and does not make it current again.
    canvas->LayerOpen("Default");
    ASSERT_TRUE(Load(Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nRed\n62\n3\n0\nENDTAB\n") +
                         EntitiesFile("0\nPOINT\n8\nRed\n"),
                     "again.dxf"));
    EXPECT_EQ(LayerNamed("_dxf_Red")->PenFg, 0x00FF00);
    EXPECT_EQ(canvas->CurrentLayer, 0);
    EXPECT_EQ(canvas->Layers.size(), 5u);
}

TEST_F(DxfReader, ImportingTwiceAddsShapesAndBlocksAgainAndInsertsUseTheFirstBlock) {
    const QByteArray first =
        Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n") +
        EntitiesFile("0\nLINE\n8\nL\n10\n5\n20\n5\n11\n6\n21\n6\n0\nINSERT\n2\nB\n8\nL\n");
    ASSERT_TRUE(Load(first, "first.dxf"));
    ASSERT_TRUE(Load(first, "first.dxf"));
    EXPECT_EQ(canvas->Shapes.size(), 4u);
    EXPECT_EQ(canvas->Blocks.size(), 2u);
    EXPECT_EQ(canvas->Layers.size(), 2u) << "the layer is reused";
    EXPECT_EQ(canvas->Shapes.back()->Number, 4);

    // A block of the same name in a later file: the INSERT still finds the first one (horizontal).
    const QByteArray second =
        Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n0\n21\n1\n0\nENDBLK\n") +
        EntitiesFile("0\nINSERT\n2\nB\n8\nL\n10\n100\n20\n0\n");
    ASSERT_TRUE(Load(second, "second.dxf"));
    EXPECT_EQ(DumpShapes(*canvas).back(), "3 _dxf_L 000000 100 0 101 0");
    EXPECT_EQ(canvas->Blocks.size(), 3u);
}

TEST_F(DxfReader, SummaryCountsTheWholeDrawing) {
    canvas->DrawLine(-100, -100, -90, -90, 0);
    canvas->DrawLine(-80, -80, -70, -70, 0);
    const QByteArray file = Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nENDBLK\n") +
                            EntitiesFile("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                         "0\nLINE\n10\n0\n20\n0\n11\n2\n21\n1\n"
                                         "0\nLINE\n10\n0\n20\n0\n11\n3\n21\n1\n"
                                         "0\nCIRCLE\n10\n0\n20\n0\n40\n5\n"
                                         "0\nTEXT\n10\n1\n20\n1\n40\n12.75\n1\nHello\n"
                                         "0\nTEXT\n10\n1\n20\n1\n40\n1\n1\nSecond\n"
                                         "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
                                         "0\nARC\n10\n0\n20\n0\n40\n1\n51\n90\n"
                                         "0\nPOINT\n10\n0\n20\n0\n");
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(messages, QStringList{"DXF loaded: 9 entities\n"
                                    "Lines: 5, Circles: 1, Texts: 2, Polylines: 2\n"
                                    "Blocks: 1\n"
                                    "First text: 'Hello' FontSize=12.75"});
    // The view holds the whole drawing, with the margin.
    EXPECT_LT(canvas->WorldLeft, -100);
    EXPECT_LT(canvas->WorldBottom, -100);
    EXPECT_GT(canvas->WorldRight, 5);
    EXPECT_GT(canvas->WorldTop, 5);
    EXPECT_TRUE(canvas->Dirty);
    EXPECT_EQ(canvas->ShapeCount, 11);
    EXPECT_EQ(canvas->NextShapeNumber, 12);
}

// INSERTs copy their block's lines, so a small file could make millions of shapes: the import stops
// at the canvas's shape limit, keeps what it made and says so in the summary.
TEST_F(DxfReader, ImportStopsAtTheShapeLimit) {
    const QByteArray file =
        Section("BLOCKS", "0\nBLOCK\n2\nB\n"
                          "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"
                          "0\nLINE\n10\n0\n20\n0\n11\n0\n21\n1\n"
                          "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n") +
        EntitiesFile("0\nCIRCLE\n40\n1\n0\nINSERT\n2\nB\n0\nINSERT\n2\nB\n10\n5\n0\nCIRCLE\n40\n2\n");
    struct Case {
        int limit;
        int shapes; // circles first and last, three lines per INSERT
        int lines, circles;
        bool cut;
    };
    const Case cases[] = {
        {8, 8, 6, 2, false}, // exactly the limit: nothing is cut
        {7, 7, 6, 1, true},  // the last circle would exceed it
        {5, 5, 4, 1, true},  // inside the second INSERT
        {2, 2, 1, 1, true},  // inside the first
        {1, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        SetUp(); // a fresh canvas
        messages.clear();
        canvas->DXFShapeLimit = c.limit;
        ASSERT_TRUE(Load(file)) << c.limit;
        EXPECT_EQ(canvas->Shapes.size(), static_cast<std::size_t>(c.shapes)) << c.limit;
        QString expected = QStringLiteral("DXF loaded: %1 entities\nLines: %2, Circles: %3, Texts: 0, "
                                          "Polylines: 0\nBlocks: 1")
                               .arg(c.shapes)
                               .arg(c.lines)
                               .arg(c.circles);
        if (c.cut) expected += QStringLiteral("\nDXF load stopped: more than %1 shapes").arg(c.limit);
        EXPECT_EQ(messages, QStringList{expected});
    }
}

// One record of each entity kind the import converts, each making one shape; the INSERT's block
// holds one line.
const QByteArray kOneLineBlock = Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n11\n1\n21\n1\n0\nENDBLK\n");
const struct {
    const char* kind;
    QByteArray record;
    int vertices; // of the polyline it makes; 0 for other shapes
} kEntityKinds[] = {
    {"LINE", "0\nLINE\n11\n1\n21\n1\n", 0},
    {"CIRCLE", "0\nCIRCLE\n40\n1\n", 0},
    {"oblique CIRCLE", "0\nCIRCLE\n40\n1\n210\n0.3\n220\n0\n230\n0.9\n", 37},
    {"ARC", "0\nARC\n40\n1\n51\n90\n", 21},
    {"ELLIPSE", "0\nELLIPSE\n11\n2\n40\n0.5\n", 37},
    {"SOLID", "0\nSOLID\n11\n1\n22\n1\n13\n1\n23\n1\n", 4},
    {"TRACE", "0\nTRACE\n11\n1\n22\n1\n13\n1\n23\n1\n", 4},
    {"POINT", "0\nPOINT\n10\n1\n20\n2\n", 0},
    {"SPLINE", "0\nSPLINE\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n", 3},
    {"TEXT", "0\nTEXT\n1\nA\n", 0},
    {"MTEXT", "0\nMTEXT\n1\nA\n", 0},
    {"LWPOLYLINE", "0\nLWPOLYLINE\n10\n0\n20\n0\n10\n1\n20\n1\n", 2},
    {"POLYLINE", "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n1\n0\nSEQEND\n", 2},
    {"INSERT", "0\nINSERT\n2\nB\n", 0},
};

// Saves the canvas and loads the file into a new canvas with the same limits: a drawing that the
// program saves must load again.
void ExpectSavedDrawingLoadsAgain(TVarnelCanvas& canvas, const QString& file, const char* kind) {
    ASSERT_TRUE(canvas.CadSave(file)) << kind;
    TVarnelCanvas back;
    back.DXFShapeLimit = canvas.DXFShapeLimit;
    back.DXFVertexLimit = canvas.DXFVertexLimit;
    EXPECT_TRUE(back.CadLoad(file, 0, 0, 0)) << kind << ": " << back.CadLoadError.toStdString();
    EXPECT_EQ(back.Shapes.size(), canvas.Shapes.size()) << kind;
}

TEST_F(DxfReader, EveryEntityKindCountsAgainstTheShapeLimitOfTheWholeDrawing) {
    // POINTs bypassed the limit, and every kind was counted per import while the drawing file's
    // bound is on the whole drawing: an import could make a drawing that, saved, no longer opened.
    // A drawing holding one shape takes two more of any kind under a limit of three.
    for (const auto& k : kEntityKinds) {
        SetUp();
        messages.clear();
        canvas->DXFShapeLimit = 3;
        canvas->DrawLine(0, 0, 1, 1, 0);
        ASSERT_TRUE(Load(kOneLineBlock + EntitiesFile(k.record + k.record + k.record))) << k.kind;
        EXPECT_EQ(canvas->Shapes.size(), 3u) << k.kind;
        ASSERT_EQ(messages.size(), 1) << k.kind;
        EXPECT_TRUE(messages[0].startsWith("DXF loaded: 2 entities\n"))
            << k.kind << ": " << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("\nDXF load stopped: more than 3 shapes"))
            << k.kind << ": " << messages[0].toStdString();
        ExpectSavedDrawingLoadsAgain(*canvas, Path("saved.vqz"), k.kind);
    }
    // A drawing at the limit already takes nothing, and says why.
    SetUp();
    messages.clear();
    canvas->DXFShapeLimit = 1;
    canvas->DrawPoint(0, 0, 0);
    EXPECT_FALSE(Load(EntitiesFile("0\nPOINT\n10\n1\n20\n2\n")));
    EXPECT_EQ(messages,
              QStringList{"DXF load failed: No entities found\nDXF load stopped: more than 1 shapes"});
    EXPECT_EQ(canvas->Shapes.size(), 1u);
}

TEST_F(DxfReader, PolylineVerticesCountAgainstTheVertexLimitOfTheWholeDrawing) {
    // The drawing file bounds the polyline vertices it holds; an import stops before the drawing
    // would hold more, so that it saves as a file that loads again. The drawing holds a square
    // already; the limit leaves room for one polyline of the kind, not two.
    for (const auto& k : kEntityKinds) {
        if (k.vertices == 0) continue;
        SetUp();
        messages.clear();
        canvas->DXFVertexLimit = 4 + 2 * k.vertices - 1;
        canvas->DrawPolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, true);
        ASSERT_TRUE(Load(EntitiesFile(k.record + k.record))) << k.kind;
        EXPECT_EQ(canvas->Shapes.size(), 2u) << k.kind;
        EXPECT_EQ(canvas->PolylineVertexCount(), 4 + k.vertices) << k.kind;
        ASSERT_EQ(messages.size(), 1) << k.kind;
        EXPECT_TRUE(messages[0].startsWith("DXF loaded: 1 entities\n"))
            << k.kind << ": " << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(
            QStringLiteral("\nDXF load stopped: more than %1 polyline vertices").arg(canvas->DXFVertexLimit)))
            << k.kind << ": " << messages[0].toStdString();
        ExpectSavedDrawingLoadsAgain(*canvas, Path("saved.vqz"), k.kind);
    }
}

TEST_F(DxfReader, TheSummaryAndTheFailureGoToTheCallerNeverToTheDialogSeam) {
    TScriptedDialogs dialogs;
    ASSERT_TRUE(WriteFile(Path("one.dxf"), EntitiesFile("0\nCIRCLE\n40\n1\n")));
    ASSERT_TRUE(WriteFile(Path("none.dxf"), Section("TABLES", "") + "0\nEOF\n"));
    QString message = "left from before";
    ASSERT_TRUE(DXFLoad(*canvas, Path("one.dxf"), &message));
    EXPECT_TRUE(message.startsWith("DXF loaded: 1 entities\n")) << message.toStdString();
    EXPECT_FALSE(DXFLoad(*canvas, Path("none.dxf"), &message));
    EXPECT_EQ(message, "DXF load failed: ENTITIES section not found");
    EXPECT_FALSE(DXFLoad(*canvas, Path("missing.dxf"), &message));
    EXPECT_EQ(message, QString());
    // A caller that takes no message gets none shown.
    EXPECT_TRUE(DXFLoad(*canvas, Path("one.dxf")));
    EXPECT_FALSE(DXFLoad(*canvas, Path("none.dxf")));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DxfReader, SummaryWithoutTexts) {
    ASSERT_TRUE(Load(EntitiesFile("0\nLINE\n11\n1\n21\n1\n")));
    EXPECT_EQ(messages,
              QStringList{"DXF loaded: 1 entities\nLines: 1, Circles: 0, Texts: 0, Polylines: 0\nBlocks: 0"});
}

TEST_F(DxfReader, NamesAndTextsAreUtf8WhenValidElseAnsi) {
    // "Şamandıra" and "Güneş" in Windows-1254 bytes and in UTF-8: both spellings name the same layer
    // and block, and both texts read alike.
    const QByteArray ansiLayer = "\xDE"
                                 "amand\xFD"
                                 "ra";
    const QByteArray utf8Layer = "\xC5\x9E"
                                 "amand\xC4\xB1"
                                 "ra";
    const QByteArray ansiText = "G\xFCne\xFE";
    const QByteArray utf8Text = "G\xC3\xBCne\xC5\x9F";
    const QByteArray file =
        Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n" + ansiLayer + "\n62\n1\n0\nENDTAB\n") +
        Section("BLOCKS", "0\nBLOCK\n2\n" + ansiText + "\n0\nLINE\n11\n1\n0\nENDBLK\n") +
        EntitiesFile("0\nTEXT\n8\n" + utf8Layer + "\n1\n" + utf8Text + "\n" + "0\nTEXT\n8\n" + ansiLayer +
                     "\n1\n" + ansiText + "\n" + "0\nINSERT\n8\n" + utf8Layer + "\n2\n" + utf8Text + "\n" +
                     "0\nINSERT\n8\n" + ansiLayer + "\n2\n" + ansiText + "\n");
    ASSERT_TRUE(Load(file));
    const QString layer = QStringLiteral("_dxf_\u015Eamand\u0131ra");
    const QString text = QStringLiteral("G\u00FCne\u015F");
    EXPECT_EQ(canvas->Layers.size(), 2u);
    ASSERT_EQ(canvas->Blocks.size(), 1u);
    EXPECT_EQ(canvas->Blocks[0]->Name, text);
    EXPECT_EQ(DumpShapes(*canvas), (QStringList{
                                       "11 " + layer + " 0000ff 0 0 2.5 0 |" + text,
                                       "11 " + layer + " 0000ff 0 0 2.5 0 |" + text,
                                       "3 " + layer + " 000000 0 0 1 0",
                                       "3 " + layer + " 000000 0 0 1 0",
                                   }));
    EXPECT_EQ(canvas->GetShapeText(1), text);
}

TEST_F(DxfReader, FileEndingInsideARecordKeepsWhatWasRead) {
    ASSERT_TRUE(Load("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n1\n20\n2\n11"));
    EXPECT_EQ(DumpShapes(*canvas), QStringList{"3 _dxf_A 000000 1 2 0 0"});
}

TEST_F(DxfReader, PolylineWithoutSeqendHandsTheNextRecordBack) {
    // The LINE after the vertices is still an entity, and the ENDSEC still ends the section, so the
    // BLOCKS section after it is not read as entities.
    const QByteArray file =
        Section("ENTITIES", "0\nPOLYLINE\n8\nP\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
                            "0\nLINE\n8\nP\n10\n5\n20\n5\n11\n6\n21\n6\n"
                            "0\nPOLYLINE\n8\nP\n70\n1\n0\nVERTEX\n10\n0\n20\n1\n0\nVERTEX\n10\n1\n20\n1\n") +
        Section("BLOCKS", "0\nBLOCK\n2\nB\n0\nLINE\n10\n9\n20\n9\n11\n9\n21\n8\n0\nENDBLK\n") + "0\nEOF\n";
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(DumpShapes(*canvas), (QStringList{
                                       "5 _dxf_P 000000 2 0 0 1 0",
                                       "3 _dxf_P 000000 5 5 6 6",
                                       "6 _dxf_P 000000 2 0 1 1 1",
                                   }));
    EXPECT_EQ(canvas->Blocks.size(), 1u);
}

TEST_F(DxfReader, ARecordLongerThanTheReadWindowsKeepsItsEarlyValues) {
    // The layer name comes before the vertices, a text before other groups: the pages behind the
    // cursor are released as it goes, but not those of the record being read, however long it is.
    QByteArray vertices, polylineVertices, comments;
    for (int i = 0; i < 40000; ++i)
        vertices += "10\n" + QByteArray::number(i) + ".25\n20\n-7.5\n";
    for (int i = 0; i < 30000; ++i)
        polylineVertices += "0\nVERTEX\n8\nDeep\n10\n" + QByteArray::number(i) + "\n20\n3\n";
    for (int i = 0; i < 300; ++i)
        comments += "999\n" + QByteArray(3000, 'c') + "\n";
    const struct {
        const char* entity;
        QByteArray record;
        const char* layer;
        int vertices; // of the polyline; 0 for the text
    } cases[] = {
        {"LWPOLYLINE", "0\nLWPOLYLINE\n8\nContours\n90\n40000\n70\n0\n" + vertices, "_dxf_Contours", 40000},
        {"POLYLINE", "0\nPOLYLINE\n8\nDepth\n66\n1\n" + polylineVertices + "0\nSEQEND\n", "_dxf_Depth",
         30000},
        {"TEXT", "0\nTEXT\n8\nLabels\n1\nBuoy 7\n" + comments + "10\n1\n20\n2\n40\n3\n", "_dxf_Labels", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const QString path = Path(QStringLiteral("long.dxf"));
        ASSERT_TRUE(WriteFile(path, EntitiesFile(c.record)));
        ASSERT_GT(QFileInfo(path).size(), qint64(4 * (kTestWindow + kTestKeepBehind)));
        TVarnelCanvas drawing;
        TDxfFileBytes bytes(kTestWindow, kTestKeepBehind);
        ASSERT_TRUE(bytes.Open(path.toStdString()));
        TDxfImport import(drawing, bytes);
        ASSERT_TRUE(import.HasEntities());
        import.ReadEntities();
        ASSERT_EQ(drawing.Shapes.size(), 1u);
        const TVShape& shape = *drawing.Shapes[0];
        EXPECT_EQ(shape.Layer, drawing.LayerFindByName(QString::fromLatin1(c.layer)));
        if (c.vertices > 0) {
            const auto* poly = dynamic_cast<const TVPolyline*>(&shape);
            ASSERT_NE(poly, nullptr);
            EXPECT_EQ(poly->PointCount(), c.vertices);
        } else {
            const auto* text = dynamic_cast<const TVText*>(&shape);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Caption(), QStringLiteral("Buoy 7"));
        }
    }
}

} // namespace

// ---- section order

// What an import leaves in the canvas: each shape's number and dump, each layer's id, name, pen and
// flag, the blocks, the current layer and the counters, then the messages.
QStringList CanvasState(const TVarnelCanvas& canvas, const QStringList& messages) {
    QStringList state;
    const QStringList shapes = DumpShapes(canvas);
    for (std::size_t i = 0; i < canvas.Shapes.size(); ++i)
        state << QStringLiteral("#%1 %2").arg(canvas.Shapes[i]->Number).arg(shapes[qsizetype(i)]);
    for (const auto& layer : canvas.Layers)
        state << QStringLiteral("layer %1 %2 %3 %4")
                     .arg(layer->Id)
                     .arg(layer->Name)
                     .arg(layer->PenFg, 6, 16, QLatin1Char('0'))
                     .arg(layer->Imported ? "imported" : "own");
    for (const auto& block : canvas.Blocks)
        state << QStringLiteral("block %1 %2").arg(block->Name).arg(block->Shapes.size());
    state << QStringLiteral("current %1 next layer %2 count %3 next shape %4")
                 .arg(canvas.CurrentLayer)
                 .arg(canvas.NextLayerId)
                 .arg(canvas.ShapeCount)
                 .arg(canvas.NextShapeNumber);
    return state + messages;
}

// Layers Red and Green in the table, block K of one line, and entities on Red, on a layer the table
// does not name, an INSERT of K on Green, and a circle with its own colour.
const QByteArray kOrderTables = Section("TABLES", "0\nTABLE\n2\nLAYER\n"
                                                  "0\nLAYER\n2\nRed\n62\n1\n"
                                                  "0\nLAYER\n2\nGreen\n62\n3\n"
                                                  "0\nENDTAB\n");
const QByteArray kOrderBlocks = Section("BLOCKS", "0\nBLOCK\n2\nK\n10\n0\n20\n0\n"
                                                  "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                                  "0\nENDBLK\n");
const QByteArray kOrderEntities = Section("ENTITIES", "0\nLINE\n8\nOther\n10\n0\n20\n0\n11\n2\n21\n0\n"
                                                      "0\nLINE\n8\nRed\n10\n0\n20\n0\n11\n0\n21\n2\n"
                                                      "0\nINSERT\n2\nK\n8\nGreen\n10\n10\n20\n10\n"
                                                      "0\nCIRCLE\n8\nGreen\n62\n5\n10\n5\n20\n5\n40\n1\n");
const QByteArray kOrderHeader = Section("HEADER", "9\n$ACADVER\n1\nAC1009\n");

TEST_F(DxfReader, SectionsInEveryOrderGiveTheSameDrawing) {
    // Into a canvas that holds a line already: numbers go on from it, layers after its own.
    const QStringList before{"#1 3 Default 000000 0 0 9 9"};
    const QStringList layersAndBlocks{
        "layer 0 Default 000000 own",
        "layer 1 _dxf_Red 0000ff imported",
        "layer 2 _dxf_Green 00ff00 imported",
        "layer 3 _dxf_Other 000000 imported",
        "block K 1",
    };
    const QStringList all = before +
                            QStringList{
                                "#2 3 _dxf_Other 000000 0 0 2 0",
                                "#3 3 _dxf_Red 0000ff 0 0 0 2",
                                "#4 3 _dxf_Green 000000 10 10 11 11", // a block line keeps its black pen
                                "#5 19 _dxf_Green ff0000 5 5 1",
                            } +
                            layersAndBlocks +
                            QStringList{"current 3 next layer 4 count 5 next shape 6",
                                        "DXF loaded: 4 entities\nLines: 4, Circles: 1, Texts: 0, "
                                        "Polylines: 0\nBlocks: 1"};
    const struct {
        const char* order;
        QByteArray file;
        int shapeLimit;
        QStringList expected;
    } cases[] = {
        {"entities only", kOrderEntities + "0\nEOF\n", 1000,
         before +
             QStringList{"#2 3 _dxf_Other 000000 0 0 2 0", "#3 3 _dxf_Red 000000 0 0 0 2",
                         "#4 19 _dxf_Green ff0000 5 5 1", "layer 0 Default 000000 own",
                         "layer 1 _dxf_Other 000000 imported", "layer 2 _dxf_Red 000000 imported",
                         "layer 3 _dxf_Green 000000 imported", "current 3 next layer 4 count 4 next shape 5",
                         "DXF loaded: 3 entities\nLines: 3, Circles: 1, Texts: 0, Polylines: 0\nBlocks: 0"}},
        {"header, tables, blocks, entities",
         kOrderHeader + kOrderTables + kOrderBlocks + kOrderEntities + "0\nEOF\n", 1000, all},
        {"entities, tables, blocks", kOrderEntities + kOrderTables + kOrderBlocks + "0\nEOF\n", 1000, all},
        {"tables, entities, blocks", kOrderTables + kOrderEntities + kOrderBlocks + "0\nEOF\n", 1000, all},
        {"blocks, entities, tables", kOrderBlocks + kOrderEntities + kOrderTables + "0\nEOF\n", 1000, all},
        {"tables, blocks, entities, a second tables and blocks",
         kOrderTables + kOrderBlocks + kOrderEntities +
             Section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nRed\n62\n5\n0\nENDTAB\n") +
             Section("BLOCKS", "0\nBLOCK\n2\nL\n0\nENDBLK\n") + "0\nEOF\n",
         1000, all},
        {"entities cut at the shape limit, then tables and blocks",
         kOrderEntities + kOrderTables + kOrderBlocks + "0\nEOF\n", 3,
         before + QStringList{"#2 3 _dxf_Other 000000 0 0 2 0", "#3 3 _dxf_Red 0000ff 0 0 0 2"} +
             layersAndBlocks +
             QStringList{"current 3 next layer 4 count 3 next shape 4",
                         "DXF loaded: 2 entities\nLines: 3, Circles: 0, Texts: 0, Polylines: 0\nBlocks: "
                         "1\nDXF load stopped: more than 3 shapes"}},
        // A section without ENDSEC runs on into the next: the readers still find every section.
        {"tables without ENDSEC, then blocks and entities",
         kOrderTables.left(kOrderTables.size() - 9) + kOrderBlocks + kOrderEntities + "0\nEOF\n", 1000, all},
        {"tables without ENDSEC, then entities and blocks",
         kOrderTables.left(kOrderTables.size() - 9) + kOrderEntities + kOrderBlocks + "0\nEOF\n", 1000, all},
        {"entities without ENDSEC, then tables and blocks",
         kOrderEntities.left(kOrderEntities.size() - 9) + kOrderTables + kOrderBlocks + "0\nEOF\n", 1000,
         all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        SetUp();
        messages.clear();
        canvas->DrawLine(0, 0, 9, 9, 0);
        canvas->DXFShapeLimit = c.shapeLimit;
        ASSERT_TRUE(Load(c.file));
        EXPECT_EQ(CanvasState(*canvas, messages).join('\n').toStdString(),
                  c.expected.join('\n').toStdString());
    }
}

// The calls DXFLoad makes.
void ImportSections(TDxfImport& import) {
    ASSERT_TRUE(import.HasEntities());
    import.ReadEntities();
}

TEST_F(DxfReader, EveryLineOfTheFileIsReadOnce) {
    // The file's lines are read once whether the ENTITIES section stands alone (as a fast R12 writer
    // makes it) or after the other sections: no section search starts again from the top.
    QByteArray lines, blockLines;
    for (int i = 0; i < 20000; ++i)
        lines += "0\nLINE\n8\nL" + QByteArray::number(i % 8) + "\n10\n" + QByteArray::number(i) +
                 ".5\n20\n1.25\n11\n2\n21\n3\n";
    for (int i = 0; i < 20000; ++i)
        blockLines += "0\nLINE\n10\n" + QByteArray::number(i) + "\n20\n0\n11\n1\n21\n1\n";
    const QByteArray blocks = Section("BLOCKS", "0\nBLOCK\n2\nB\n" + blockLines + "0\nENDBLK\n");
    const struct {
        const char* order;
        QByteArray file;
    } cases[] = {
        {"entities only", Section("ENTITIES", lines) + "0\nEOF\n"},
        {"header, tables, blocks, entities, objects", kOrderHeader + kOrderTables + blocks +
                                                          Section("ENTITIES", lines) +
                                                          Section("OBJECTS", "0\nDICTIONARY\n") + "0\nEOF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const QString path = Path(QStringLiteral("once.dxf"));
        ASSERT_TRUE(WriteFile(path, c.file));
        ASSERT_GT(c.file.size(), qsizetype(2 * (kTestWindow + kTestKeepBehind)));
        TVarnelCanvas drawing;
        TDxfFileBytes bytes(kTestWindow, kTestKeepBehind);
        ASSERT_TRUE(bytes.Open(path.toStdString()));
        TDxfImport import(drawing, bytes);
        ImportSections(import);
        EXPECT_EQ(drawing.Shapes.size(), 20000u);
        EXPECT_LE(import.BytesPassed(), std::size_t(c.file.size()));
    }
}
