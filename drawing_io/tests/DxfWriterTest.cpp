// The DXF R12 writer: the exact bytes of a drawing with every exported shape kind, the file read
// back by ezdxf's strict reader, failed writes, and import -> export -> import round trips. The
// byte comparisons also run under de_DE.UTF-8 and tr_TR.UTF-8.
#include "drawing_io/DxfWriter.h"
#include "drawing_io/tests/DxfFixture.h"
#include "platform/testing/FifoReader.h"
#include "platform/testing/ReferenceTool.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <initializer_list>
#include <sys/resource.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Group pairs as the writer puts them: code line, value line, CR LF each.
QByteArray Pairs(std::initializer_list<QByteArray> codesAndValues) {
    QByteArray out;
    for (const QByteArray& line : codesAndValues)
        out += line + "\r\n";
    return out;
}

QByteArray Header(const QByteArray& left, const QByteArray& bottom, const QByteArray& right,
                  const QByteArray& top) {
    return Pairs({"0",        "SECTION", "2",   "HEADER", "9",   "$ACADVER", "1",     "AC1009",  "9",
                  "$INSBASE", "10",      "0.0", "20",     "0.0", "30",       "0.0",   "9",       "$EXTMIN",
                  "10",       left,      "20",  bottom,   "30",  "0.0",      "9",     "$EXTMAX", "10",
                  right,      "20",      top,   "30",     "0.0", "0",        "ENDSEC"});
}

QByteArray LayerEntry(const QByteArray& name) {
    return Pairs({"0", "LAYER", "2", name, "70", "0", "62", "7", "6", "CONTINUOUS"});
}

QByteArray Vertex(const QByteArray& layer, const QByteArray& x, const QByteArray& y) {
    return Pairs({"0", "VERTEX", "8", layer, "10", x, "20", y, "30", "0.0"});
}

class DxfWriter : public DxfFixture {
  protected:
    // A drawing with every shape kind the writer knows, and some it leaves out.
    void BuildDrawing() {
        const int roads = canvas->LayerOpen(QStringLiteral("Main\nRoads")); // a line break in a layer name
        canvas->WorldLeft = -12.5;
        canvas->WorldRight = 1012.5;
        canvas->WorldBottom = -0.1;
        canvas->WorldTop = 750.000001;
        canvas->DrawLine(1.5, -2.25, 3, 4, roads);
        canvas->DrawCircle(5, 6, 2.5, 0);
        canvas->DrawPoint(7, 8, roads);
        auto* t1 = dynamic_cast<TVText*>(
            canvas->FindShape(canvas->TextAdd(0, QStringLiteral("G\u00FCne\u015F"), 10, 20, 0)));
        t1->Height = 0; // written as 2.5
        auto* t2 =
            dynamic_cast<TVText*>(canvas->FindShape(canvas->TextAdd(roads, "Tab\tand\r\nbreak", 1, 2, 0)));
        t2->Height = 1.25;
        t2->Angle = 30;
        canvas->DrawRectangle(0, 0, 2, 1, 0);
        canvas->DrawTwoPointEllipse(0, 0, 10, 4, 0);
        canvas->DrawPolyline({{0, 0}, {1, 0}, {1, 1}}, roads, true);
        canvas->DrawPolyline({{5, 5}, {6, 7}}, 0, false);
        canvas->FindShape(canvas->DrawLine(9, 9, 9, 9, 0))->Visible = false;
        canvas->FindShape(canvas->DrawLine(0, 0, 1, 1, 0))->Layer = 42; // an id that names no layer
        canvas->FindShape(canvas->DrawLine(1, 1, 2, 2, 0))->Layer = 42;
        const int splines = canvas->LayerOpen(QStringLiteral("Splines"));
        canvas->FindShape(canvas->DrawPolyline({{0, 0}, {3, 3}}, splines, false))->Type = stSpline;
        canvas->DrawThreePointArc(0, 0, 1, 1, 2, 0, splines);
        auto empty = std::make_unique<TVPolyline>(); // no vertices: nothing at all
        empty->Type = stPolyline;
        canvas->Shapes.push_back(std::move(empty));
        auto wrongClass = std::make_unique<TVLine>(); // a code that names another class
        wrongClass->Type = stCircle;
        canvas->Shapes.push_back(std::move(wrongClass));
    }
};

TEST_F(DxfWriter, WritesTheR12FileExactly) {
    BuildDrawing();
    const QString file = Path("out.dxf");
    ASSERT_TRUE(DXFSave(*canvas, file));
    const QByteArray expected =
        Header("-12.500000", "-0.100000", "1012.500000", "750.000001") +
        Pairs({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "4"}) + // ids 1, 0, 42, 2
        LayerEntry("Main Roads") + LayerEntry("Default") + LayerEntry("Splines") +
        Pairs({"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) +
        Pairs({"0", "LINE", "8", "Main Roads", "10", "1.500000", "20", "-2.250000", "30", "0.0", "11",
               "3.000000", "21", "4.000000", "31", "0.0"}) +
        Pairs({"0", "CIRCLE", "8", "Default", "10", "5.000000", "20", "6.000000", "30", "0.0", "40",
               "2.500000"}) +
        Pairs({"0", "POINT", "8", "Main Roads", "10", "7.000000", "20", "8.000000", "30", "0.0"}) +
        Pairs({"0", "TEXT", "8", "Default", "10", "10.000000", "20", "20.000000", "30", "0.0", "40",
               "2.500000", "1", "G\xFCne\xFE"}) + // Windows-1254
        Pairs({"0", "TEXT", "8", "Main Roads", "10", "1.000000", "20", "2.000000", "30", "0.0", "40",
               "1.250000", "1", "Tab and  break", "50", "30.000000"}) +
        Pairs({"0", "POLYLINE", "8", "Default", "66", "1", "70", "1"}) +
        Vertex("Default", "0.000000", "0.000000") + Vertex("Default", "2.000000", "0.000000") +
        Vertex("Default", "2.000000", "1.000000") + Vertex("Default", "0.000000", "1.000000") +
        Pairs({"0", "SEQEND", "8", "Default"}) +
        Pairs({"0", "CIRCLE", "8", "Default", "10", "5.000000", "20", "2.000000", "30", "0.0", "40",
               "3.500000"}) +
        Pairs({"0", "POLYLINE", "8", "Main Roads", "66", "1", "70", "1"}) +
        Vertex("Main Roads", "0.000000", "0.000000") + Vertex("Main Roads", "1.000000", "0.000000") +
        Vertex("Main Roads", "1.000000", "1.000000") + Pairs({"0", "SEQEND", "8", "Main Roads"}) +
        Pairs({"0", "POLYLINE", "8", "Default", "66", "1", "70", "0"}) +
        Vertex("Default", "5.000000", "5.000000") + Vertex("Default", "6.000000", "7.000000") +
        Pairs({"0", "SEQEND", "8", "Default"}) +
        Pairs({"0", "LINE", "8", "0", "10", "0.000000", "20", "0.000000", "30", "0.0", "11", "1.000000", "21",
               "1.000000", "31", "0.0"}) +
        Pairs({"0", "LINE", "8", "0", "10", "1.000000", "20", "1.000000", "30", "0.0", "11", "2.000000", "21",
               "2.000000", "31", "0.0"}) +
        Pairs({"0", "ENDSEC", "0", "EOF"});
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(DxfWriter, ShapeExtrasChangeNoByteAndImportsMakeNone) {
    // The fields kept in a shape's extras are not exported, and imported shapes carry no extras.
    BuildDrawing();
    ASSERT_TRUE(DXFSave(*canvas, Path("plain.dxf")));
    for (const auto& s : canvas->Shapes) {
        s->SetPenStyle(1);
        s->SetBrushBg(0x00FF00);
        s->SetBrushMode(3);
        s->SetZOrder(-4);
        s->SetNotes(QStringLiteral("0\r\nLINE"));
    }
    ASSERT_TRUE(DXFSave(*canvas, Path("extras.dxf")));
    EXPECT_EQ(ReadFile(Path("extras.dxf")), ReadFile(Path("plain.dxf")));

    TVarnelCanvas back;
    ASSERT_TRUE(DXFLoad(back, Path("extras.dxf")));
    ASSERT_FALSE(back.Shapes.empty());
    for (const auto& s : back.Shapes)
        EXPECT_FALSE(s->HasExtras()) << int(s->Type);
}

TEST_F(DxfWriter, EmptyDrawing) {
    ASSERT_TRUE(DXFSave(*canvas, Path("empty.dxf")));
    EXPECT_EQ(
        ReadFile(Path("empty.dxf")),
        Header("0.000000", "0.000000", "1000.000000", "1000.000000") +
            Pairs({"0", "SECTION", "2", "TABLES",  "0", "TABLE",    "2", "LAYER",  "70", "0",  "0", "ENDTAB",
                   "0", "ENDSEC",  "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0",  "EOF"}));
}

TEST_F(DxfWriter, EzdxfReadsTheFileStrictly) {
    VARNEL_REQUIRE_TOOL("ezdxf");
    BuildDrawing();
    const QString file = Path("out.dxf");
    ASSERT_TRUE(DXFSave(*canvas, file));
    QFile script(QStringLiteral(VARNEL_SOURCE_DIR "/drawing_io/tests/read_dxf.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const auto out = RunPython(QString::fromUtf8(script.readAll()), {file, QStringLiteral("cp1254")});
    ASSERT_TRUE(out.has_value());
    QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // ezdxf adds the layer "0" and its own defaults to a table that lacks them; ours are there.
    for (const char* layer :
         {"LAYER Main Roads|7|CONTINUOUS", "LAYER Default|7|CONTINUOUS", "LAYER Splines|7|CONTINUOUS"})
        EXPECT_TRUE(lines.removeOne(QString::fromLatin1(layer))) << layer;
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("LAYER ")); });
    EXPECT_EQ(lines, (QStringList{
                         "VERSION AC1009",
                         "EXTMIN -12.5 -0.1",
                         "EXTMAX 1012.5 750.000001",
                         "LINE Main Roads|1.5 -2.25 3.0 4.0",
                         "CIRCLE Default|5.0 6.0 2.5",
                         "POINT Main Roads|7.0 8.0",
                         QStringLiteral("TEXT Default|10.0 20.0 2.5 0.0|G\u00FCne\u015F"),
                         "TEXT Main Roads|1.0 2.0 1.25 30.0|Tab and  break",
                         "POLYLINE Default|1 0.0 0.0 2.0 0.0 2.0 1.0 0.0 1.0",
                         "CIRCLE Default|5.0 2.0 3.5",
                         "POLYLINE Main Roads|1 0.0 0.0 1.0 0.0 1.0 1.0",
                         "POLYLINE Default|0 5.0 5.0 6.0 7.0",
                         "LINE 0|0.0 0.0 1.0 1.0",
                         "LINE 0|1.0 1.0 2.0 2.0",
                     }));
}

// An imported layer is written under its DXF name; a layer whose DXF name another layer in use
// already has, and a name that is the prefix alone, are written whole.
TEST_F(DxfWriter, ImportedLayersLoseTheImportPrefix) {
    for (const char* name : {"_dxf_LABELS", "_dxf_Walls", "Walls", "_dxf_", "Plain"}) {
        const int layer = canvas->LayerOpen(QString::fromLatin1(name));
        canvas->DrawLine(0, 0, 1, 1, layer);
    }
    ASSERT_TRUE(DXFSave(*canvas, Path("layers.dxf")));
    const QByteArray file = ReadFile(Path("layers.dxf"));
    const QByteArray tables =
        file.mid(file.indexOf("TABLES"), file.indexOf("ENTITIES") - file.indexOf("TABLES"));
    EXPECT_TRUE(tables.contains(LayerEntry("LABELS") + LayerEntry("_dxf_Walls") + LayerEntry("Walls") +
                                LayerEntry("_dxf_") + LayerEntry("Plain")))
        << tables.constData();
    EXPECT_TRUE(file.contains(Pairs({"0", "LINE", "8", "LABELS"})));
}

// An export to a named pipe replaced the pipe with a regular file and its reader got nothing.
TEST_F(DxfWriter, ANamedPipeGetsTheFilesBytesAndStays) {
    BuildDrawing();
    ASSERT_TRUE(DXFSave(*canvas, Path("file.dxf")));
    const QString pipe = Path("pipe.dxf");
    TFifoReader reader(pipe);
    ASSERT_TRUE(reader.Ok());
    EXPECT_TRUE(DXFSave(*canvas, pipe));
    EXPECT_EQ(QByteArray::fromStdString(reader.Finish()), ReadFile(Path("file.dxf")));
    EXPECT_TRUE(IsFifo(pipe));
}

TEST_F(DxfWriter, FailedWritesKeepThePreviousFile) {
    EXPECT_FALSE(DXFSave(*canvas, Path("no/such/folder/out.dxf")));
    EXPECT_FALSE(DXFSave(*canvas, dir.path()));

    const QString file = Path("kept.dxf");
    canvas->DrawLine(0, 0, 1, 1, 0);
    ASSERT_TRUE(DXFSave(*canvas, file));
    const QByteArray lastGood = ReadFile(file);

    // A file-size limit makes the writes fail part way, as a full disk would.
    for (int i = 0; i < 40000; ++i)
        canvas->DrawLine(i, i * 0.5, i + 1.25, i * 0.5 + 7, 0);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = DXFSave(*canvas, file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(file), lastGood);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.dxf"}) << "no partial file is left";
}

// Import -> export -> import keeps the geometry (to the six decimals of the file) and the texts,
// also texts outside ASCII, which the export writes in Windows-1254.
class DxfRoundTrip : public DxfFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DxfRoundTrip, ImportExportImportKeepsTheGeometry) {
    VARNEL_REQUIRE_TOOL("ezdxf");
    QFile script(QStringLiteral(VARNEL_SOURCE_DIR "/drawing_io/tests/make_entities.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString source = Path("source.dxf");
    ASSERT_TRUE(RunPython(QString::fromUtf8(script.readAll()), {QString::fromLatin1(GetParam()), source}));

    ASSERT_TRUE(DXFLoad(*canvas, source));
    const QString exported = Path("exported.dxf");
    ASSERT_TRUE(DXFSave(*canvas, exported));
    TVarnelCanvas again;
    ASSERT_TRUE(DXFLoad(again, exported));
    EXPECT_EQ(CompareDumps(DumpGeometry(again), DumpGeometry(*canvas), 1e-6), QString());

    // The export names each layer as the source file did, so ezdxf reads the source's layer names
    // and the re-import gives the same canvas layers, prefixed once.
    QFile reader(QStringLiteral(VARNEL_SOURCE_DIR "/drawing_io/tests/read_dxf.py"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const auto dump = RunPython(QString::fromUtf8(reader.readAll()), {exported, QStringLiteral("cp1254")});
    ASSERT_TRUE(dump.has_value());
    QStringList exportedLayers;
    for (const QString& line : QString::fromUtf8(*dump).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("LAYER ")))
            exportedLayers << line.mid(6).section(QLatin1Char('|'), 0, 0);
    ASSERT_EQ(again.Shapes.size(), canvas->Shapes.size());
    for (const auto& shape : canvas->Shapes) {
        const QString name = canvas->FindLayer(shape->Layer)->Name;
        ASSERT_TRUE(name.startsWith(QLatin1String("_dxf_"))) << name.toStdString();
        EXPECT_TRUE(exportedLayers.contains(name.mid(5))) << name.toStdString();
        EXPECT_EQ(again.FindLayer(again.Shapes[&shape - &canvas->Shapes[0]]->Layer)->Name, name);
    }
    EXPECT_EQ(again.LayerFindByName(QStringLiteral("_dxf__dxf_Walls")), -1);

    // A second export of the re-imported drawing writes the same entities.
    ASSERT_TRUE(DXFSave(again, Path("again.dxf")));
    const QByteArray first = ReadFile(exported), second = ReadFile(Path("again.dxf"));
    EXPECT_EQ(second.mid(second.indexOf("ENTITIES")).count("\r\n0\r\n"),
              first.mid(first.indexOf("ENTITIES")).count("\r\n0\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfRoundTrip, ::testing::Values("R12", "R2013"));

} // namespace
