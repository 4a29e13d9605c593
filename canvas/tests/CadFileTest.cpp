// The native drawing file: the exact record text (checked through Python's zlib from outside),
// round trips, the reader's tolerance of foreign and damaged input, and failed saves.
#include "canvas/VarnelCanvas.h"
#include "canvas/testing/DrawingFileBytes.h"
#include "platform/testing/FifoReader.h"
#include "platform/testing/ReferenceTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

using namespace varnel;

namespace {

const char* kPython = "/usr/bin/python3";

// Runs a Python snippet with arguments (no shell); returns its standard output, or nothing when it fails.
std::optional<QByteArray> RunPython(const char* script, const QStringList& args) {
    QProcess p;
    // The script goes as the argument of -c and the test's own arguments follow it, so Python sees
    // them as sys.argv[1] onward. No shell parses them, so a path with blanks passes as one
    // argument.
    p.start(QString::fromLatin1(kPython),
            QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
    // A run past 60 seconds, a crash or a nonzero exit all give nullopt, so callers can tell a
    // failed run from empty output. A failed assert in the script is one such nonzero exit.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// What zlib itself makes of a written file: the magic checked, the rest inflated.
std::optional<QByteArray> PythonInflate(const QString& file) {
    // A wrong magic fails the assert, and damaged or truncated data makes zlib.decompress raise.
    // Either way RunPython returns nullopt, so a value means the whole stream inflated.
    return RunPython("import sys, zlib\n"
                     "d = open(sys.argv[1], 'rb').read()\n"
                     "assert d[:4] == b'VQZ1'\n"
                     "sys.stdout.buffer.write(zlib.decompress(d[4:]))\n",
                     {file});
}

// Builds a drawing file without the program's writer. The text goes through a plain file in a
// temporary directory, since it may hold bytes a command line cannot carry. Python then writes the
// magic followed by its own zlib.compress output to `file`. Returns false when either step fails.
bool PythonDeflate(const QByteArray& text, const QString& file) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.txt");
    QFile f(plain);
    // A short write counts as failure, so Python never compresses a partial text.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return false;
    // Closing flushes the text before the Python process opens the file.
    f.close();
    return RunPython(
               "import sys, zlib\n"
               "open(sys.argv[2], 'wb').write(b'VQZ1' + zlib.compress(open(sys.argv[1], 'rb').read()))\n",
               {plain, file})
        .has_value();
}

// A missing file and an empty file both give an empty array.
QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates the file, and the result is true only when every byte was written.
bool WriteAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString Num(double v) {
    // Seventeen significant digits read back to the same double, so two descriptions compare equal
    // only when their coordinates are equal in value, not just in their first digits.
    return QString::number(v, 'g', 17);
}

// One line per shape with the fields that its record carries, and its number.
QString Describe(const TVShape& s) {
    // The shape number is part of the line, so comparing descriptions also checks the numbers a
    // load hands out.
    QString d = QStringLiteral("#%1 type %2 layer %3 pen %4/%5:")
                    .arg(s.Number)
                    .arg(s.Type)
                    .arg(s.Layer)
                    .arg(s.PenFg)
                    .arg(s.PenWidth);
    // Appends each value after one blank, in the 17-digit form.
    auto add = [&d](std::initializer_list<double> vs) {
        for (double v : vs)
            d += u' ' + Num(v);
    };
    // The branches go by the shape's class, not its Type code, so a shape whose Type was changed
    // is still described by its class. A class matching no branch gets only the common prefix.
    if (auto* p = dynamic_cast<const TVPoint*>(&s)) {
        d += QStringLiteral(" POINT");
        add({p->X, p->Y, p->Z});
    } else if (auto* l = dynamic_cast<const TVLine*>(&s)) {
        d += QStringLiteral(" LINE");
        add({l->X1, l->Y1, l->X2, l->Y2});
    } else if (auto* c = dynamic_cast<const TVCircle*>(&s)) {
        d += QStringLiteral(" CIRCLE");
        add({c->CX, c->CY, c->Radius});
    } else if (auto* r = dynamic_cast<const TVRectangle*>(&s)) {
        // Rectangles alone carry a brush and a Value, so those fields appear only here.
        d += QStringLiteral(" RECTANGLE brush %1/%2").arg(r->BrushFg).arg(r->BrushStyle);
        add({r->X1, r->Y1, r->X2, r->Y2, r->Value});
    } else if (auto* e = dynamic_cast<const TVEllipse*>(&s)) {
        d += QStringLiteral(" ELLIPSE");
        add({e->X1, e->Y1, e->X2, e->Y2});
    } else if (auto* a = dynamic_cast<const TVArc*>(&s)) {
        d += QStringLiteral(" ARC");
        add({a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3});
    } else if (auto* t = dynamic_cast<const TVText*>(&s)) {
        // Bold and italic appear as the letters b and i, or nothing. The display text is bracketed
        // so that leading and trailing blanks stay visible.
        d += QStringLiteral(" TEXT font %1 '%2' %3%4 [%5]")
                 .arg(t->FontIndex)
                 .arg(t->FontName)
                 .arg(t->Bold ? QStringLiteral("b") : QString())
                 .arg(t->Italic ? QStringLiteral("i") : QString())
                 .arg(t->DisplayText);
        add({t->X, t->Y, t->Height, t->Angle});
    } else if (auto* pl = dynamic_cast<const TVPolyline*>(&s)) {
        // Closed and open lists differ only in this word; each vertex then adds its x and y.
        d += pl->Closed ? QStringLiteral(" CLOSED") : QStringLiteral(" OPEN");
        for (const QPointF& v : pl->Points)
            add({v.x(), v.y()});
    }
    return d;
}

// The whole drawing: world window, layers, shapes, selection and counters.
QStringList Snapshot(const TVarnelCanvas& c) {
    QStringList out;
    // The lines come in a fixed order, so QStringList equality compares two drawings field by
    // field and in shape order.
    out << QStringLiteral("world %1 %2 %3 %4")
               .arg(Num(c.WorldLeft), Num(c.WorldRight), Num(c.WorldBottom), Num(c.WorldTop));
    // The bracketed name keeps blanks at either end of a layer name visible.
    for (const auto& l : c.Layers)
        out << QStringLiteral("layer %1 [%2]").arg(l->Id).arg(l->Name);
    for (const auto& s : c.Shapes)
        out << Describe(*s);
    QString sel = QStringLiteral("selected");
    // Numbers are listed in the order SelectedNumbers holds them, so order matters to the
    // comparison.
    for (long n : c.SelectedNumbers)
        sel += u' ' + QString::number(n);
    // The counters are part of the snapshot, so a load that leaves stale counters fails the
    // comparison.
    out << sel
        << QStringLiteral("next %1 layer %2 count %3 current %4")
               .arg(c.NextShapeNumber)
               .arg(c.NextLayerId)
               .arg(c.ShapeCount)
               .arg(c.CurrentLayer);
    return out;
}

// A drawing with every record: layer names with blanks, large grid coordinates, a text in a
// font whose name has a blank, Turkish letters, a system colour, and a shape whose class does not
// fit its type code (not written).
void BuildSample(TVarnelCanvas& c) {
    // Four different values, so swapping any two fields would show in the WORLD record.
    c.WorldLeft = -100;
    c.WorldRight = 1100;
    c.WorldBottom = 200;
    c.WorldTop = 900;
    // With Default already present these get ids 1 and 2, the layer fields seen in the LINE,
    // CIRCLE and ARC records of kSampleRecords.
    const int grid = c.LayerOpen(QStringLiteral("Varnel Grid"));
    const int vessel = c.LayerOpen(QStringLiteral("~~Varnel Vessel"));
    // The line and the open polyline drawn on this layer take its pen, which is why their records
    // end in 255 2.
    c.SetLayerPenFg(grid, 255);
    c.SetLayerPenWidth(grid, 2);
    c.DrawLine(0, 0, 10.5, -20.25, grid);
    // Coordinates this large still keep their .125 and .5 fractions in the six-decimal output.
    c.DrawCircle(500000.125, 4500000.5, 12, vessel);
    const long point = c.DrawPoint(1, 2, 0);
    // Fields without a setter are written through the pointer FindShape returns. The cast holds
    // because the number was just returned by DrawPoint.
    static_cast<TVPoint*>(c.FindShape(point))->Z = -3.25;
    c.SetShapePenFg(point, 0x00FF00);
    const long text =
        c.TextAdd(0, QStringLiteral("Buoy 7  north"), 3, 4, c.FontOpen(QStringLiteral("Courier New,12,b")));
    static_cast<TVText*>(c.FindShape(text))->Angle = 15.5;
    const long rect = c.DrawRectangle(0, 0, 5, -5, 0);
    static_cast<TVRectangle*>(c.FindShape(rect))->Value = 12.75;
    const long ellipse = c.DrawTwoPointEllipse(1, 1, 3, 4, 0);
    // A system colour is written as the negative value in the ELLIPSE record, not as a plain RGB
    // number.
    c.SetShapePenFg(ellipse, clBtnFace);
    c.DrawThreePointArc(0, 0, 1, 1, 2, 0, vessel);
    // Two vertices on the grid layer give the header POLYLINE 1 2 followed by the layer's pen.
    c.DrawPolyline({{0, 0}, {1, 1}}, grid, false);
    // A closed list on layer 0 is written as a POLYGON record.
    c.DrawPolyline({{0, 0}, {1, 0}, {1, 1}}, 0, true);
    // Changing Type after drawing makes the same polyline class be written as SPLINE here and
    // ARC3P on the next line. For vertex lists the keyword therefore follows Type.
    c.FindShape(c.DrawPolyline({{0, 0}, {2, 2}}, 0, false))->Type = stSpline;
    c.FindShape(c.DrawPolyline({{0, 0}, {5, 10}, {10, 0}}, 0, false))->Type = stArc;
    // Font handle 0 makes the record carry Arial and a height of 10, and the x of 0.000001 is the
    // smallest value six decimals keep.
    c.TextAdd(vessel,
              QString::fromUtf8("\xC5\x9E"
                                "amand\xC4\xB1"
                                "ra"),
              0.000001, -0.5, 0); // Şamandıra
    // Pushed straight into Shapes, so it gets no number and the writer leaves it out. Each loaded
    // sample therefore holds one shape fewer than BuildSample makes.
    auto odd = std::make_unique<TVPoint>();
    odd->Type = stLine;
    c.Shapes.push_back(std::move(odd));
}

// The record text BuildSample gives, after the four header lines (Windows-1254, LF line ends).
const std::string kSampleRecords =
    "WORLD -100.000000 1100.000000 200.000000 900.000000\n"
    "LAYER Default\n"
    "LAYER Varnel Grid\n"
    "LAYER ~~Varnel Vessel\n"
    "LINE 0.000000 0.000000 10.500000 -20.250000 1 255 2\n"
    "CIRCLE 500000.125000 4500000.500000 12.000000 2 0 1\n"
    "POINT 1.000000 2.000000 0 65280 1 -3.250000\n"
    "TEXT 3.000000 4.000000 0 1 0 12.000000 15.500000 1 0 Courier\xA0"
    "New Buoy 7  north\n"
    "RECTANGLE 0.000000 0.000000 5.000000 -5.000000 0 0 1 16777215 1 12.750000\n"
    "ELLIPSE 1.000000 1.000000 3.000000 4.000000 0 -16777201 1\n"
    "ARC 0.000000 0.000000 1.000000 1.000000 2.000000 0.000000 2 0 1\n"
    "POLYLINE 1 2 255 2\n"
    "0.000000 0.000000\n"
    "1.000000 1.000000\n"
    "POLYGON 0 3 0 1\n"
    "0.000000 0.000000\n"
    "1.000000 0.000000\n"
    "1.000000 1.000000\n"
    "SPLINE 0 2 0 1\n"
    "0.000000 0.000000\n"
    "2.000000 2.000000\n"
    "ARC3P 0 3 0 1\n"
    "0.000000 0.000000\n"
    "5.000000 10.000000\n"
    "10.000000 0.000000\n"
    "TEXT 0.000001 -0.500000 2 0 0 10.000000 0.000000 0 0 Arial \xDE"
    "amand\xFD"
    "ra\n";

// The record text of an inflated file, after its four header lines.
std::string RecordsOf(const QByteArray& text) {
    // Each pass moves just past the next line end, so after four passes the offset is the first
    // byte of the fifth line.
    qsizetype afterHeader = 0;
    for (int i = 0; i < 4; ++i)
        afterHeader = text.indexOf('\n', afterHeader) + 1;
    return text.mid(afterHeader).toStdString();
}

// Each test gets its own temporary directory, which goes away with the fixture.
class CadFile : public ::testing::Test {
  protected:
    // An assertion in SetUp stops the test before its body runs when no directory could be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(CadFile, WritesTheRecordTextThroughZlib) {
    // The file is inflated by Python's zlib rather than by the program's reader, so this test
    // needs python3.
    VARNEL_REQUIRE_TOOL("python3");
    TVarnelCanvas c;
    BuildSample(c);
    const QString file = Path("sample.vqz");
    ASSERT_TRUE(c.CadSave(file, -1));

    const QByteArray bytes = ReadAll(file);
    ASSERT_GE(bytes.size(), 6);
    EXPECT_EQ(bytes.left(4), QByteArray("VQZ1"));
    // The two bytes after the magic must be the zlib stream's own header, so nothing may stand
    // between the magic and the stream.
    EXPECT_EQ(bytes.mid(4, 2), QByteArray("\x78\x9C"))
        << "a zlib header of the default level, no length prefix";

    auto text = PythonInflate(file);
    ASSERT_TRUE(text.has_value());
    // The text is split on LF alone, so a writer using CR LF would leave a CR on each line and
    // fail the equalities below.
    const QList<QByteArray> lines = text->split('\n');
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], QByteArray("# Varnel Helmara - VQZ"));
    EXPECT_TRUE(lines[1].startsWith("# "));
    // The time depends on the clock, so only its form is checked: date, time and two decimals of
    // seconds.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^# Created on: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d$"))
                    .match(QString::fromLatin1(lines[2]))
                    .hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], QByteArray("#"));
    // Byte-for-byte equality also covers the six-decimal number form and the single-byte letters
    // of the last TEXT record.
    EXPECT_EQ(RecordsOf(*text), kSampleRecords);
}

TEST_F(CadFile, ShapeExtrasAreNeitherWrittenNorMadeByALoad) {
    // The extras record holds fields the file does not keep: a drawing writes the same records
    // whether its shapes carry extras or not, and the shapes of a loaded drawing carry none.
    VARNEL_REQUIRE_TOOL("python3");
    TVarnelCanvas c;
    BuildSample(c);
    // Every shape gets extras, including notes that look like a LINE record, so notes leaking into
    // the file would break the equality below.
    for (const auto& s : c.Shapes) {
        s->SetPenStyle(2);
        s->SetBrushBg(0x123456);
        s->SetBrushMode(1);
        s->SetZOrder(9);
        s->SetNotes(QStringLiteral("LINE 0 0 1 1 0"));
    }
    ASSERT_TRUE(c.CadSave(Path("extras.vqz")));
    auto text = PythonInflate(Path("extras.vqz"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(RecordsOf(*text), kSampleRecords);

    TVarnelCanvas back;
    ASSERT_TRUE(back.CadLoad(Path("extras.vqz"), 0, 0, 0));
    // One fewer, because the odd shape of BuildSample is not written.
    ASSERT_EQ(back.Shapes.size(), c.Shapes.size() - 1);
    for (const auto& s : back.Shapes)
        EXPECT_FALSE(s->HasExtras()) << Describe(*s).toStdString();
}

TEST_F(CadFile, EmptyDrawingWritesHeaderWorldAndLayersOnly) {
    VARNEL_REQUIRE_TOOL("python3");
    TVarnelCanvas c;
    c.LayerOpen(QStringLiteral("Track"));
    ASSERT_TRUE(c.CadSave(Path("empty.vqz")));
    auto text = PythonInflate(Path("empty.vqz"));
    ASSERT_TRUE(text.has_value());
    // The initial world window of 0 to 1000 on both axes, then Default and the opened layer, in
    // that order.
    EXPECT_TRUE(
        text->endsWith("#\nWORLD 0.000000 1000.000000 0.000000 1000.000000\nLAYER Default\nLAYER Track\n"))
        << text->toStdString();
    // Seven line ends: four header lines, WORLD and two LAYER records, and no shape records.
    EXPECT_EQ(text->count('\n'), 7);
}

TEST_F(CadFile, TheHeaderIsDatedByTheCanvasClock) {
    VARNEL_REQUIRE_TOOL("python3");
    TVarnelCanvas c;
    // CadSave dates the header through Clock, which makes the expected line exact. The 456
    // milliseconds must come out as 45, cut and not rounded.
    c.Clock = [] { return QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7, 456)); };
    ASSERT_TRUE(c.CadSave(Path("dated.vqz")));
    auto text = PythonInflate(Path("dated.vqz"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->split('\n').value(2), QByteArray("# Created on: 2031-12-30 23:58:07.45"));
}

TEST_F(CadFile, FileMadeByZlibElsewhereLoads) {
    VARNEL_REQUIRE_TOOL("python3");
    // One header line only, so the reader cannot be counting on a four-line header.
    const QByteArray text = QByteArray("# made elsewhere\n") + QByteArray::fromStdString(kSampleRecords);
    ASSERT_TRUE(PythonDeflate(text, Path("python.vqz")));
    TVarnelCanvas fromPython, fromPlain, original;
    BuildSample(original);
    // The same text without magic or compression, to compare the two paths through the reader.
    ASSERT_TRUE(WriteAll(Path("plain.txt"), text));
    ASSERT_TRUE(fromPython.CadLoad(Path("python.vqz"), 0, 0, 0));
    ASSERT_TRUE(fromPlain.CadLoad(Path("plain.txt"), 0, 0, 0)) << "the record text without magic loads too";
    EXPECT_EQ(Snapshot(fromPython), Snapshot(fromPlain));
    ASSERT_EQ(fromPython.Shapes.size(), original.Shapes.size() - 1);
    EXPECT_EQ(fromPython.Layers[1]->Name, QStringLiteral("Varnel Grid"));
    // The last loaded shape is the last TEXT record; in the original it is second to last, because
    // the unwritten point comes last.
    EXPECT_EQ(Describe(*fromPython.Shapes.back()), Describe(*original.Shapes[original.Shapes.size() - 2]));
}

TEST_F(CadFile, RoundTripKeepsLayersOrderFieldsAndWorld) {
    TVarnelCanvas c;
    BuildSample(c);
    // ShapeCount is set by hand because pop_back goes around the canvas's bookkeeping.
    c.Shapes.pop_back(); // the shape that is not written
    c.ShapeCount = static_cast<int>(c.Shapes.size());
    // Drawing and deleting a point leaves a gap in the numbers.
    const long gone = c.DrawPoint(0, 0, 0);
    c.ShapeDelete(gone); // numbers in the file's drawing are not contiguous
    // Moving shape 3 changes the order, so file order no longer follows the numbers.
    c.ShapeToFront(3);
    c.ShapeSelect(2, false);
    ASSERT_TRUE(c.CadSave(Path("round.vqz")));

    TVarnelCanvas back;
    // Shape, layer and selection here must all go, since mode 0 replaces the drawing.
    back.DrawPoint(5, 5, 0); // replaced by the load
    back.LayerOpen(QStringLiteral("Stale"));
    back.ShapeSelect(1, false);
    ASSERT_TRUE(back.CadLoad(Path("round.vqz"), 0, 0, 0));

    // Numbers restart at 1 in file order; the selection is emptied (mended: it used to keep the
    // numbers of the replaced drawing).
    long expected = 1;
    // The expected drawing is renumbered from 1 in file order, as the load numbers shapes.
    for (const auto& s : c.Shapes)
        s->Number = expected++;
    c.CadDeselectShapes();
    c.NextShapeNumber = static_cast<int>(expected);
    // After a load, the current layer is the id of the last LAYER record read.
    c.CurrentLayer = c.NextLayerId - 1; // the last LAYER record was opened last
    QStringList want = Snapshot(c), got = Snapshot(back);
    EXPECT_EQ(got, want);
    EXPECT_EQ(back.SelectedShapeCount(), 0);
}

TEST_F(CadFile, LayerNamesAreTheRestOfTheLine) {
    // Mended: a LAYER record used to keep only the first word of the name.
    ASSERT_TRUE(
        WriteAll(Path("names.txt"), "LAYER Varnel Grid\r\nLAYER  ~~Varnel Vessel \r\nLAYER\nLAYER Varnel\n"));
    TVarnelCanvas c;
    // CR of a CR LF end is dropped, but blanks before and after the name are kept, and a bare
    // LAYER gives an empty name.
    ASSERT_TRUE(c.CadLoad(Path("names.txt"), 0, 0, 0));
    QStringList names;
    for (const auto& l : c.Layers)
        names << l->Name;
    EXPECT_EQ(names, (QStringList{"Default", "Varnel Grid", " ~~Varnel Vessel ", "", "Varnel"}));
}

TEST_F(CadFile, LineBreaksInNamesAndTextsCannotForgeRecords) {
    TVarnelCanvas c;
    c.LayerOpen(QStringLiteral("two\nlines"));
    // The LF and the trailing CR must each become a blank on save, so the file keeps one record
    // per line.
    c.TextAdd(1, QStringLiteral("a\nLINE 0 0 1 1 0\r"), 0, 0, 0);
    const long empty = c.TextAdd(1, QString(), 0, 0, 0);
    static_cast<TVText*>(c.FindShape(empty))->FontName = QString();
    ASSERT_TRUE(c.CadSave(Path("breaks.vqz")));
    TVarnelCanvas back;
    ASSERT_TRUE(back.CadLoad(Path("breaks.vqz"), 0, 0, 0));
    // Only the two texts come back: the LINE inside the first text never became a record.
    ASSERT_EQ(back.Shapes.size(), 2u);
    EXPECT_EQ(back.Layers[1]->Name, QStringLiteral("two lines"));
    EXPECT_EQ(static_cast<TVText*>(back.Shapes[0].get())->DisplayText, QStringLiteral("a LINE 0 0 1 1 0 "));
    auto* second = static_cast<TVText*>(back.Shapes[1].get());
    EXPECT_TRUE(second->DisplayText.isEmpty());
    EXPECT_EQ(second->FontName, QStringLiteral("Arial"))
        << "an empty font name is written as 0 and keeps the font";
}

TEST_F(CadFile, AddingLoadMapsTheFilesLayersByTheirRecords) {
    // Mended: an adding load used to put shapes on whatever layer of the drawing had the file's id.
    const QByteArray text = "LAYER Default\nLAYER X\nLAYER A\n"
                            "LINE 0 0 1 1 1 0 1\nLINE 0 0 1 1 2 0 1\nLINE 0 0 1 1 0 0 1\nPOINT 0 0 7 0 1\n";
    ASSERT_TRUE(WriteAll(Path("adding.txt"), text));
    // The drawing holds Default as 0 and A as 1; B, opened next, is 2.
    TVarnelCanvas c;
    c.LayerOpen(QStringLiteral("A"));
    c.LayerOpen(QStringLiteral("B"));
    // The existing point is on layer 2, B.
    const long existing = c.DrawPoint(9, 9, 2);
    c.ShapeSelect(existing, false);
    // The file's X has no match, so it becomes new layer 3; its A maps to the drawing's A, id 1,
    // and Default to 0.
    ASSERT_TRUE(c.CadLoad(Path("adding.txt"), 0, 0, 2));
    const int x = c.LayerFindByName(QStringLiteral("X"));
    EXPECT_EQ(x, 3);
    std::vector<int> layers;
    for (const auto& s : c.Shapes)
        layers.push_back(s->Layer);
    // The existing shape comes first, then the file's shapes in order. The POINT names layer 7,
    // for which the file has no LAYER record.
    EXPECT_EQ(layers, (std::vector<int>{2, x, 1, 0, 7})) << "no 7th LAYER record: 7 is used as it stands";
    // Numbers continue after the existing shape: one existing and four loaded make the last number
    // 5.
    EXPECT_EQ(c.Shapes.back()->Number, 5);
    EXPECT_EQ(c.SelectedNumbers, (std::vector<long>{existing})) << "an adding load keeps the selection";
    // The last LAYER record, A, maps to id 1, so that becomes the current layer.
    EXPECT_EQ(c.CurrentLayer, 1);

    TVarnelCanvas replaced;
    ASSERT_TRUE(replaced.CadLoad(Path("adding.txt"), 0, 0, 0));
    layers.clear();
    for (const auto& s : replaced.Shapes)
        layers.push_back(s->Layer);
    EXPECT_EQ(layers, (std::vector<int>{1, 2, 0, 7})) << "a replacing load uses the ids as written";
}

TEST_F(CadFile, ColourZeroMeansNoColourExceptForPointsAndRectangles) {
    const QByteArray text = "LAYER Default\nLAYER Red\n"
                            "LINE 0 0 1 1 1 0 3\n"
                            "CIRCLE 0 0 1 1 0 3\n"
                            "ELLIPSE 0 0 1 1 1 0 3\n"
                            "ARC 0 0 1 1 2 0 1 0 3\n"
                            "POLYLINE 1 2 0 3\n0 0\n1 1\n"
                            "TEXT 0 0 1 0 0 10 0 0 0 0 label\n"
                            "POINT 0 0 1 0 3\n"
                            "RECTANGLE 0 0 1 1 1 0 3 0 0 0\n"
                            "LINE 0 0 1 1 1 65280 3\n";
    ASSERT_TRUE(WriteAll(Path("colours.txt"), text));
    TVarnelCanvas c;
    const int red = c.LayerOpen(QStringLiteral("Red"));
    c.SetLayerPenFg(red, 255);
    // The drawing's Red layer has id 1 with pen 255, and most records name layer 1.
    ASSERT_TRUE(c.CadLoad(Path("colours.txt"), 0, 0, 1));
    QStringList pens;
    for (const auto& s : c.Shapes)
        pens << QStringLiteral("%1/%2").arg(s->PenFg).arg(s->PenWidth);
    // A LINE, CIRCLE or TEXT with colour 0 takes the layer's colour and width 1, dropping the
    // written width 3. ELLIPSE, ARC and POLYLINE get colour 0 and width 1. POINT and RECTANGLE
    // keep colour 0 and width 3, and a LINE with colour 65280 keeps it with width 3.
    EXPECT_EQ(pens, (QStringList{"255/1", "255/1", "0/1", "0/1", "0/1", "255/1", "0/3", "0/3", "65280/3"}))
        << "made through DrawLine/DrawCircle/TextAdd the shape takes the layer's pen; others the defaults";
    // Index 5 is the TEXT record, whose font field is 0.
    auto* t = static_cast<TVText*>(c.Shapes[5].get());
    EXPECT_EQ(t->FontName, QStringLiteral("Arial")) << "a font name of 0 keeps the font of TextAdd";
    EXPECT_EQ(t->DisplayText, QStringLiteral("label"));
}

TEST_F(CadFile, ReaderTakesTabsExponentsAndCrLf) {
    ASSERT_TRUE(WriteAll(Path("forms.txt"),
                         "LINE\t1e1  -2.5E+1\t3 4 0 255 2\r\n\r\n#LINE 0 0 0 0 0\r\nline 0 0 1 1 0\r\n"
                         "WORLD 0x10 2.5e2 -1 +3\r\n"));
    TVarnelCanvas c;
    ASSERT_TRUE(c.CadLoad(Path("forms.txt"), 0, 0, 0));
    ASSERT_EQ(c.Shapes.size(), 1u) << "comments and lower-case keywords are skipped";
    auto* l = static_cast<TVLine*>(c.Shapes[0].get());
    // 1e1 reads as 10 and -2.5E+1 as -25.
    EXPECT_EQ(l->X1, 10);
    EXPECT_EQ(l->Y1, -25);
    EXPECT_EQ(l->PenWidth, 2);
    // 0x10 reads as hexadecimal 16, and +3 as 3.
    EXPECT_EQ(c.WorldLeft, 16);
    EXPECT_EQ(c.WorldRight, 250);
    EXPECT_EQ(c.WorldBottom, -1);
    EXPECT_EQ(c.WorldTop, 3);
}

TEST_F(CadFile, UnreadableRecordsAreSkippedWholeAndUseNoNumber) {
    // Mended: fields that did not read as numbers used to be left undefined.
    struct Case {
        const char* name;
        const char* text;
    };
    // Vertex lines are consumed by count even when the header is bad. In the last but fourth case,
    // 5 5 and the LINE line are both taken as the two vertices. In the next case, 1 1, # 2 2 and
    // the LINE line fill the count of three, so no LINE shape appears.
    const Case cases[] = {
        {"line coordinate not a number", "LINE 1 2 x 4 0\n"},
        {"line without layer", "LINE 1 2 3 4\n"},
        {"line NaN", "LINE 1 2 3 nan 0\n"},
        {"line layer not an integer", "LINE 1 2 3 4 0.5\n"},
        {"circle too short", "CIRCLE 1 2 0\n"},
        {"point infinite", "POINT 1 inf 0\n"},
        {"text without font index", "TEXT 1 2 0\n"},
        {"text layer not a number", "TEXT 1 2 x 0 0 10 0 0 0 Arial hello\n"},
        {"rectangle too short", "RECTANGLE 1 2 3 4\n"},
        {"ellipse layer not a number", "ELLIPSE 1 2 3 4 y\n"},
        {"arc without layer", "ARC 1 2 3 4 5 6\n"},
        {"negative count skips the header alone", "POLYLINE 0 -1\n"},
        {"count not a number skips the header alone", "POLYLINE 0 abc\n"},
        {"count not an integer skips the header alone", "POLYGON 0 1e3\n"},
        {"bad layer still consumes the vertices", "POLYLINE x 2\n5 5\nLINE 0 0 1 1 0\n"},
        {"bad vertex consumes all the vertices", "SPLINE 0 3 0 1\n1 1\n# 2 2\nLINE 0 0 5 5 0\n"},
        {"vertex with one number", "ARC3P 0 2 0 1\n1 1\n2\n"},
        {"world too short", "WORLD 1 2 3\n"},
        {"world infinite", "WORLD 1 2 3 inf\n"},
    };
    for (const Case& k : cases) {
        // A valid POINT follows every bad record. Loading it as shape 1 on layer 0 shows that the
        // bad record made no shape, used no number and left no vertex line to be read as a record.
        ASSERT_TRUE(WriteAll(Path("bad.txt"), QByteArray(k.text) + "POINT 9 9 0 0 1\n")) << k.name;
        TVarnelCanvas c;
        ASSERT_TRUE(c.CadLoad(Path("bad.txt"), 0, 0, 0)) << k.name;
        ASSERT_EQ(c.Shapes.size(), 1u) << k.name;
        EXPECT_EQ(Describe(*c.Shapes[0]), QStringLiteral("#1 type 17 layer 0 pen 0/1: POINT 9 9 0"))
            << k.name;
        // WorldRight keeps its initial 1000, so a bad WORLD record changes nothing.
        EXPECT_EQ(c.WorldRight, 1000.0) << k.name;
    }
}

TEST_F(CadFile, PolylineAtTheEndOfTheFileReadsNoFurther) {
    // The count asks for a million vertices, but the file ends after two vertex lines. The
    // polyline is then dropped and the point kept.
    ASSERT_TRUE(WriteAll(Path("short.txt"), "POINT 1 1 0\nPOLYLINE 0 1000000 0 1\n1 1\n2 2"));
    TVarnelCanvas c;
    ASSERT_TRUE(c.CadLoad(Path("short.txt"), 0, 0, 0));
    EXPECT_EQ(c.Shapes.size(), 1u);
}

TEST_F(CadFile, MissingAndForeignFiles) {
    TVarnelCanvas c;
    c.DrawPoint(1, 1, 0);
    // A missing file fails with a message and leaves the drawing as it was.
    EXPECT_FALSE(c.CadLoad(Path("missing.vqz"), 0, 0, 0));
    EXPECT_EQ(c.CadLoadError, QStringLiteral("The file does not exist."));
    EXPECT_EQ(c.Shapes.size(), 1u);
    ASSERT_TRUE(WriteAll(Path("foreign.txt"), "Hello, this is not a drawing.\nNeither is this.\n"));
    c.LayerOpen(QStringLiteral("Extra"));
    // A file without records still loads and replaces the drawing: no shapes, and only the Default
    // layer left.
    EXPECT_TRUE(c.CadLoad(Path("foreign.txt"), 0, 0, 0));
    EXPECT_TRUE(c.CadLoadError.isEmpty());
    EXPECT_TRUE(c.Shapes.empty()) << "a foreign file replaces the drawing with an empty one";
    ASSERT_EQ(c.Layers.size(), 1u);
    EXPECT_EQ(c.Layers[0]->Name, QStringLiteral("Default"));
}

// Each damaged file fails to load in a replacing and in an adding load and changes nothing.
void ExpectDamagedFilesChangeNothing(const QString& file,
                                     const std::vector<std::pair<const char*, QByteArray>>& damaged) {
    for (const auto& [name, bytes] : damaged) {
        ASSERT_TRUE(WriteAll(file, bytes)) << name;
        // Mode 0 replaces the drawing and mode 2 adds to it, as the adding-load test shows.
        for (int mode : {0, 2}) {
            TVarnelCanvas c;
            c.LayerOpen(QStringLiteral("Survey"));
            c.DrawLine(1, 2, 3, 4, 1);
            c.ShapeSelect(1, false);
            c.WorldTop = 555;
            // Any change, even to the selection or the world window, makes the later comparison
            // fail.
            const QStringList before = Snapshot(c);
            EXPECT_FALSE(c.CadLoad(file, 0, 0, mode)) << name << " mode " << mode;
            // Only the start of the message is fixed, so each kind of damage may add its own
            // detail.
            EXPECT_TRUE(c.CadLoadError.startsWith(QStringLiteral("The drawing file's compressed data")))
                << name << " mode " << mode << ": " << c.CadLoadError.toStdString();
            EXPECT_EQ(Snapshot(c), before) << name << " mode " << mode;
        }
    }
}

TEST_F(CadFile, DamagedCompressedDataChangesNothingInEitherMode) {
    TVarnelCanvas source;
    BuildSample(source);
    ASSERT_TRUE(source.CadSave(Path("good.vqz")));
    const QByteArray good = ReadAll(Path("good.vqz"));
    QByteArray flipped = good;
    // Changing bits of the middle byte makes inflation fail, either on the stream's structure or
    // at its checksum.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
    ExpectDamagedFilesChangeNothing(Path("damaged.vqz"),
                                    {
                                        {"not zlib", QByteArray("VQZ1this is not a zlib stream")},
                                        {"magic only", QByteArray("VQZ1")},
                                        {"truncated stream", good.left(good.size() - 10)},
                                        {"corrupted byte", flipped},
                                    });
}

TEST_F(CadFile, DamageFoundAfterManyRecordsStillChangesNothing) {
    // Megabytes of text: the damage near the end is found after records were read.
    TVarnelCanvas source;
    // With 30000 points the damage near the end is reached only after many records were parsed.
    // The unchanged snapshot then shows that none of them reached the drawing.
    for (int i = 0; i < 30000; ++i)
        source.DrawPoint(i * 1.37, i * 2.71, 0);
    ASSERT_TRUE(source.CadSave(Path("large.vqz")));
    const QByteArray bytes = ReadAll(Path("large.vqz"));
    ExpectDamagedFilesChangeNothing(Path("large-damaged.vqz"),
                                    {
                                        {"truncated", bytes.left(bytes.size() - 200)},
                                        {"checksum", bytes.left(bytes.size() - 1) + char(bytes.back() ^ 1)},
                                    });
}

// A drawing file whose record text is `text`, compressed as the writer does.
QByteArray Compressed(const QByteArray& text) {
    // Magic and a level-1 zlib stream. The reader is not tied to one level, since the Python-made
    // file above loads too.
    return varnel::testing::DrawingFileBytes(text, 1);
}

TEST_F(CadFile, FilesBeyondWhatADrawingMayHoldAreRefusedAndChangeNothing) {
    // Small files that inflate to a huge line, to endless empty lines or to millions of shapes: each
    // is refused with its reason before the drawing changes, in a replacing and an adding load.
    const QByteArray longLine = QByteArray("WORLD 0 1 0 1\nLAYER ") +
                                QByteArray(static_cast<qsizetype>(TVarnelCanvas::kCadMaxLineBytes), 'x');
    // Lower limits than a program's keep the built files small; the same code refuses at the real ones.
    constexpr int kShapeLimit = 1000;
    constexpr long long kLineLimit = 100000;
    QByteArray points;
    // One POINT more than kShapeLimit.
    for (int i = 0; i <= kShapeLimit; ++i)
        points += "POINT 0 0 0\n";
    // One empty line more than kLineLimit.
    const QByteArray manyLines(static_cast<qsizetype>(kLineLimit) + 1, '\n');
    QByteArray vertices;
    // Twice the line limit in vertex lines, under a header whose count matches. The refusal
    // expected is for lines, so vertex lines count against the line limit.
    for (int i = 0; i < 2 * kLineLimit; ++i)
        vertices += "1 1\n";
    const QString longLineError =
        QStringLiteral("The drawing file has a line longer than 1048576 bytes (line 2).");
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"one long line, compressed", Compressed(longLine), longLineError},
        {"one long line ended, compressed", Compressed(longLine + "\nPOINT 1 1 0\n"), longLineError},
        {"one long line, plain", longLine, longLineError},
        {"long line of blanks in a vertex list",
         Compressed("POLYLINE 0 2 0 1\n1 1\n" + QByteArray(3 << 20, ' ')),
         QStringLiteral("The drawing file has a line longer than 1048576 bytes (line 3).")},
        {"many empty lines", Compressed(manyLines),
         QStringLiteral("The drawing file has more than 100000 lines.")},
        {"many points", Compressed(points), QStringLiteral("The drawing file holds more than 1000 shapes.")},
        {"many points in one polyline", Compressed("POLYLINE 0 200000 0 1\n" + vertices),
         QStringLiteral("The drawing file has more than 100000 lines.")},
    };
    const QString file = Path("bomb.vqz");
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(file, c.bytes)) << c.name;
        for (int mode : {0, 2}) {
            TVarnelCanvas canvas;
            // DXFShapeLimit also bounds the drawing file, as the "many points" message shows.
            canvas.DXFShapeLimit = kShapeLimit;
            canvas.CadMaxLines = kLineLimit;
            canvas.LayerOpen(QStringLiteral("Survey"));
            canvas.DrawLine(1, 2, 3, 4, 1);
            canvas.WorldTop = 555;
            const QStringList before = Snapshot(canvas);
            EXPECT_FALSE(canvas.CadLoad(file, 0, 0, mode)) << c.name << " mode " << mode;
            EXPECT_EQ(canvas.CadLoadError.toStdString(), c.error.toStdString()) << c.name << " mode " << mode;
            EXPECT_EQ(Snapshot(canvas), before) << c.name << " mode " << mode;
        }
    }
}

TEST_F(CadFile, PolylineVerticesBeyondTheBoundAreRefusedAndChangeNothing) {
    // A small file of one polyline with tens of millions of vertices passed every other bound and
    // held the program for seconds and a gigabyte: the vertex lines of a load are bounded too. A
    // lower bound than a program's keeps the files small; the same code refuses at the real one.
    constexpr long long kVertexLimit = 1000;
    auto polyline = [](const char* keyword, int vertices) {
        // The count in the header equals the vertex lines that follow, and vertex i has x equal to
        // i.
        QByteArray text = QByteArray(keyword) + " 0 " + QByteArray::number(vertices) + " 0 1\n";
        for (int i = 0; i < vertices; ++i)
            text += QByteArray::number(i) + " 1\n";
        return text;
    };
    const QString refusal = QStringLiteral("The drawing file holds more than 1000 polyline vertices.");
    const struct {
        const char* name;
        QByteArray text;
        QString error; // empty: the file loads
    } cases[] = {
        {"one polyline at the bound", polyline("POLYLINE", 1000), {}},
        {"one polyline beyond it", polyline("POLYLINE", 1001), refusal},
        {"every vertex-list record together beyond it",
         polyline("POLYGON", 400) + polyline("SPLINE", 300) + polyline("ARC3P", 200) +
             polyline("POLYLINE", 101),
         refusal},
        {"a count beyond it whose lines end early", polyline("POLYLINE", 10).replace(" 10 ", " 5000 "), {}},
    };
    const QString file = Path("vertices.vqz");
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(file, Compressed(c.text))) << c.name;
        for (int mode : {0, 2}) {
            TVarnelCanvas canvas;
            canvas.DXFVertexLimit = kVertexLimit;
            canvas.DrawLine(1, 2, 3, 4, 0);
            const QStringList before = Snapshot(canvas);
            const bool loaded = canvas.CadLoad(file, 0, 0, mode);
            EXPECT_EQ(loaded, c.error.isEmpty()) << c.name << " mode " << mode;
            EXPECT_EQ(canvas.CadLoadError.toStdString(), c.error.toStdString()) << c.name << " mode " << mode;
            // Only a refused load is compared: a load that succeeds replaces or adds shapes.
            if (!loaded) EXPECT_EQ(Snapshot(canvas), before) << c.name << " mode " << mode;
        }
    }
}

TEST_F(CadFile, AnAddingLoadKeepsTheDrawingWithinWhatAFileMayHold) {
    // Opening a file into a drawing adds to it; what the drawing would hold afterwards must still be
    // a drawing that loads again once saved, so a file that would take it past a bound is refused.
    TVarnelCanvas source;
    source.DXFShapeLimit = 4;
    source.DXFVertexLimit = 10;
    // A closed list of four vertices and a point: each load of this file adds 2 shapes and 4
    // vertices.
    source.DrawPolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, true);
    source.DrawPoint(5, 5, 0);
    ASSERT_TRUE(source.CadSave(Path("part.vqz")));

    TVarnelCanvas c;
    c.DXFShapeLimit = 4;
    c.DXFVertexLimit = 10;
    // The first two adding loads reach 4 shapes and 8 vertices; a third would make 6 shapes, past
    // the bound of 4.
    ASSERT_TRUE(c.CadLoad(Path("part.vqz"), 0, 0, 2)) << c.CadLoadError.toStdString();
    ASSERT_TRUE(c.CadLoad(Path("part.vqz"), 0, 0, 2)) << "4 shapes and 8 vertices fit";
    QStringList before = Snapshot(c);
    EXPECT_FALSE(c.CadLoad(Path("part.vqz"), 0, 0, 2));
    EXPECT_EQ(c.CadLoadError,
              QStringLiteral("With the drawing shown, the file would make more than 4 shapes."));
    EXPECT_EQ(Snapshot(c), before);
    // A replacing load counts the file alone, so its 2 shapes fit.
    ASSERT_TRUE(c.CadLoad(Path("part.vqz"), 0, 0, 0)) << "a replacing load counts the file alone";
    EXPECT_EQ(c.Shapes.size(), 2u);

    // With the shape bound raised, the next adding load makes 4 shapes and 8 vertices again. One
    // more would make 12 vertices, past 10.
    c.DXFShapeLimit = 100;
    ASSERT_TRUE(c.CadLoad(Path("part.vqz"), 0, 0, 2));
    before = Snapshot(c);
    EXPECT_FALSE(c.CadLoad(Path("part.vqz"), 0, 0, 2)) << "12 vertices";
    EXPECT_EQ(c.CadLoadError,
              QStringLiteral("With the drawing shown, the file would make more than 10 polyline vertices."));
    EXPECT_EQ(Snapshot(c), before);

    // The drawing that stayed within both bounds saves to a file that loads under the same bounds.
    ASSERT_TRUE(c.CadSave(Path("whole.vqz")));
    TVarnelCanvas again;
    again.DXFShapeLimit = 4;
    again.DXFVertexLimit = 10;
    EXPECT_TRUE(again.CadLoad(Path("whole.vqz"), 0, 0, 0)) << again.CadLoadError.toStdString();
}

TEST_F(CadFile, LongTextsAndNamesAreCutOnSaveSoTheFileLoadsAgain) {
    // A line of exactly the limit still loads.
    const QByteArray prefix = "TEXT 1 2 0 0 0 10 0 0 0 Arial ";
    // The line is exactly kCadMaxLineBytes bytes without its LF, so a line of the limit itself is
    // accepted.
    const QByteArray limitLine =
        prefix + QByteArray(static_cast<qsizetype>(TVarnelCanvas::kCadMaxLineBytes) - prefix.size(), 'a');
    ASSERT_TRUE(WriteAll(Path("limit.vqz"), Compressed(limitLine + "\n")));
    TVarnelCanvas atLimit;
    ASSERT_TRUE(atLimit.CadLoad(Path("limit.vqz"), 0, 0, 0)) << atLimit.CadLoadError.toStdString();
    ASSERT_EQ(atLimit.Shapes.size(), 1u);
    // The text is everything after the font name, so its length is the limit minus the prefix.
    EXPECT_EQ(static_cast<TVText*>(atLimit.Shapes[0].get())->DisplayText.size(),
              static_cast<qsizetype>(TVarnelCanvas::kCadMaxLineBytes) - prefix.size());
    EXPECT_TRUE(atLimit.CadLoadError.isEmpty());

    // Texts, layer and font names longer than a line are cut, never written as an unreadable file.
    TVarnelCanvas big;
    // 2 << 20 characters, twice the line limit, used as a layer name, a text and a font name.
    const QString huge(2 << 20, u'z');
    const int layer = big.LayerOpen(huge);
    // Coordinates of 1e300 and -1e300 must survive the save and load unchanged, as the check on X
    // shows.
    const long text = big.TextAdd(layer, huge, 1e300, -1e300, 0);
    static_cast<TVText*>(big.FindShape(text))->FontName = huge;
    ASSERT_TRUE(big.CadSave(Path("big.vqz")));
    TVarnelCanvas back;
    ASSERT_TRUE(back.CadLoad(Path("big.vqz"), 0, 0, 0)) << back.CadLoadError.toStdString();
    ASSERT_EQ(back.Shapes.size(), 1u);
    const auto* t = static_cast<const TVText*>(back.Shapes[0].get());
    // Only a prefix survives, but more than a million characters of it.
    EXPECT_TRUE(huge.startsWith(t->DisplayText));
    EXPECT_GT(t->DisplayText.size(), 1000000);
    EXPECT_EQ(t->X, 1e300);
    ASSERT_EQ(back.Layers.size(), 2u);
    EXPECT_TRUE(huge.startsWith(back.Layers[1]->Name));
}

// A drawing saved on a named pipe replaced the pipe with a regular file and its reader got nothing.
TEST_F(CadFile, ANamedPipeGetsTheFilesBytesAndStays) {
    TVarnelCanvas c;
    BuildSample(c);
    // No milliseconds and a fixed clock, so the pipe and the regular file get identical header
    // lines.
    c.Clock = [] { return QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7)); };
    ASSERT_TRUE(c.CadSave(Path("file.vqz")));
    const QString pipe = Path("pipe.vqz");
    // The reader is made on the pipe's path before the save and must report Ok for the test to go
    // on.
    varnel::testing::TFifoReader reader(pipe);
    ASSERT_TRUE(reader.Ok());
    EXPECT_TRUE(c.CadSave(pipe));
    // Whatever the reader took from the pipe must equal the regular file's bytes.
    EXPECT_EQ(QByteArray::fromStdString(reader.Finish()), ReadAll(Path("file.vqz")));
    // The path must still be a FIFO after the save, so the writer wrote into the pipe instead of
    // putting a file in its place.
    EXPECT_TRUE(varnel::testing::IsFifo(pipe));
}

TEST_F(CadFile, ARecordTextWrittenApartIsTheSavedDrawingWithoutTheLayersLeftOut) {
    VARNEL_REQUIRE_TOOL("python3");
    TVarnelCanvas c;
    c.Clock = [] { return QDateTime(QDate(2031, 12, 30), QTime(23, 58, 7, 456)); };
    BuildSample(c);
    const int left = c.LayerOpen(QStringLiteral("Left out"));
    // Every other point goes on the Left out layer, 20000 in all. The inflated text is checked
    // below to pass 1 MiB.
    for (int i = 0; i < 40000; ++i) // past the writer's 1 MiB pieces
        c.DrawPoint(i * 1.37, i * 2.71, i % 2 ? 0 : left);
    ASSERT_TRUE(c.CadSave(Path("saved.vqz")));
    // CadRecordText without arguments gives the whole text, header included. Written apart, it
    // must inflate to the same text as the saved file, which the fixed Clock makes possible.
    ASSERT_TRUE(TVarnelCanvas::CadWriteRecordText(Path("apart.vqz"), c.CadRecordText()));
    const auto saved = PythonInflate(Path("saved.vqz"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_GT(saved->size(), 1 << 20);
    EXPECT_EQ(PythonInflate(Path("apart.vqz")), saved);

    // Naming the layer leaves its shapes out but keeps its LAYER record, as LayerFindByName shows
    // below.
    ASSERT_TRUE(TVarnelCanvas::CadWriteRecordText(Path("less.vqz"), c.CadRecordText({left})));
    TVarnelCanvas whole, back;
    ASSERT_TRUE(whole.CadLoad(Path("saved.vqz"), 0, 0, 0));
    ASSERT_TRUE(back.CadLoad(Path("less.vqz"), 0, 0, 0));
    EXPECT_EQ(back.LayerFindByName(QStringLiteral("Left out")), left);
    // The 20000 points with even i were on the layer left out.
    EXPECT_EQ(back.Shapes.size(), whole.Shapes.size() - 20000);
    for (const auto& s : back.Shapes)
        EXPECT_NE(s->Layer, left);

    QString reason;
    // A directory cannot be written as a file: the result is false and a reason is given.
    EXPECT_FALSE(TVarnelCanvas::CadWriteRecordText(dir.path(), c.CadRecordText(), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(CadFile, FailedSaveKeepsTheLastGoodFile) {
    TVarnelCanvas c;
    // Neither a path under missing folders nor a folder itself can be saved.
    EXPECT_FALSE(c.CadSave(Path("no/such/folder/x.vqz")));
    EXPECT_FALSE(c.CadSave(dir.path())) << "a folder cannot be written as a file";

    const QString file = Path("kept.vqz");
    c.DrawLine(0, 0, 1, 1, 0);
    ASSERT_TRUE(c.CadSave(file));
    const QByteArray lastGood = ReadAll(file);

    // A file-size limit makes the writes fail half way, as a full disk would.
    for (int i = 0; i < 20000; ++i)
        c.DrawPoint(i * 1.37, i * 2.71, 0);
    // The old limit is kept to restore it after the save.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write return an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 8192 bytes is far below the compressed size of 20000 points, so the save must fail part way.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = c.CadSave(file);
    // Limit and handler are restored right after the save and before any assertion, so a failed
    // expectation cannot leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    // The earlier file is unchanged and nothing else is in the folder, so a failed save neither
    // touches the file nor leaves a partial one.
    EXPECT_EQ(ReadAll(file), lastGood);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.vqz"}) << "no partial file is left";
}

} // namespace
